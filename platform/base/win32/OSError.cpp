/*
 * Fetches the calling thread's last Windows error, and the system's text for a code with trailing
 * blanks and line ends cut off.
 */
#include "platform/base/OSError.h"

#include <windows.h>

namespace platform {

int LastSystemError() { return static_cast<int>(GetLastError()); }

std::string SystemErrorText(int code) {
  char* text = nullptr;
  // The system allocates the text and stores its address in text, hence the cast and the
  // LocalFree.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                           nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0,
                           nullptr);
  // When no text is found, this gives an empty string.
  std::string result(text != nullptr ? text : "", n);
  if (text != nullptr) LocalFree(text);
  while (!result.empty() &&
         (result.back() == ' ' || result.back() == '\r' || result.back() == '\n'))
    result.pop_back();
  return result;
}

}  // namespace platform
