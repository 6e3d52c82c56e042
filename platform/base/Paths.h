#pragma once
// File-name rules of the system, with the platform's delimiters: on Windows a name part ends at
// the last backslash or colon, elsewhere at the last slash.
#include <string>

namespace platform {

#ifdef _WIN32
inline constexpr char kPathDelim = '\\';
inline constexpr const char* kNameDelimiters = "\\:";
#else
inline constexpr char kPathDelim = '/';
inline constexpr const char* kNameDelimiters = "/";
#endif

// Index just past the folder part (0 when the path names no folder).
inline std::size_t NameStart(const std::string& path) {
  std::size_t at = path.find_last_of(kNameDelimiters);
  return at == std::string::npos ? 0 : at + 1;
}

// The folder part, including its trailing delimiter.
inline std::string ExtractFilePath(const std::string& path) {
  return path.substr(0, NameStart(path));
}

// Everything after the folder part.
inline std::string ExtractFileName(const std::string& path) { return path.substr(NameStart(path)); }

// Whether a path names its place without a folder to start from: on Windows a drive ("C:") or a
// leading delimiter ("\\server\share", "\\Tools"), elsewhere a leading slash.
inline bool IsAbsolutePath(const std::string& path) {
#ifdef _WIN32
  return (path.size() >= 2 && path[1] == ':') ||
         (!path.empty() && (path[0] == '\\' || path[0] == '/'));
#else
  return !path.empty() && path[0] == '/';
#endif
}

// Replaces the part from the last full stop of the name with ext; a name without one gets ext
// appended.
inline std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < NameStart(path)) return path + ext;
  return path.substr(0, dot) + ext;
}

}  // namespace platform
