/*
 * Converts text from the system code page to UTF-8 by way of UTF-16, returning the input unchanged
 * when a sizing call fails.
 */
#include "platform/files/TextEncoding.h"

#include <windows.h>

namespace platform {

std::string SystemTextToUtf8(const std::string& text) {
  if (text.empty()) return text;
  int size = static_cast<int>(text.size());
  // The first call only measures; with an explicit length no terminator is counted, and NULs
  // inside the text are converted too.
  int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  if (wide <= 0) return text;
  std::wstring utf16(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, utf16.data(), wide);
  int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return text;
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace platform
