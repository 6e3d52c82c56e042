/*
 * Converts paths between the process's code page and UTF-16, each direction measuring the result
 * with one call and filling a string of that size with a second.
 */
#include "platform/files/win32/WidePath.h"

#include <windows.h>

namespace platform {

std::wstring WidePath(const std::string& path) {
  // The conversion call treats a length of zero as an error, so an empty path is answered
  // beforehand.
  if (path.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
  return wide;
}

std::string NarrowPath(const std::wstring& path) {
  if (path.empty()) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), narrow.data(), n,
                      nullptr, nullptr);
  return narrow;
}

}  // namespace platform
