#pragma once
// The configuration reader: reads values of an INI file with the rules of the Windows profile
// functions (on Windows, those functions themselves). It never writes the file, and a file that
// is missing, cannot be read or is larger than kMaxFileSize simply gives the defaults. One
// reader looks at the file once, at its first read, so its values come from one state of it.
#include <cstdint>
#include <optional>
#include <string>

class TIniFile {
 public:
  // A configuration file is a few lines: a larger one, or a sparse file of gigabytes, would only
  // hold up the start or exhaust memory.
  static constexpr std::int64_t kMaxFileSize = 1024 * 1024;

  explicit TIniFile(const std::string& path);  // records the path, touches nothing
  ~TIniFile();  // Windows: asks the system to drop its cached copy of the file
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  // The value as written (at most 2047 bytes), "" for a key present with an empty value, def
  // when the file, the section or the key is missing.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def);
  // Whether the file has the section, even an empty one.
  bool SectionExists(const std::string& section);
  // The value by the number rules of platform/ini/IniNumber.h; def when it is missing or no number.
  std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t def);

 private:
  // The first read's look at the file: false when it is missing, unreadable or too large.
  bool Usable();

  std::string path_;
  std::optional<bool> usable_;
  std::string contents_;  // Linux: the file's bytes, read at the first look
};
