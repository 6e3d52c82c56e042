#pragma once
// The configuration reader: reads values of an INI file with the rules of the Windows profile
// functions (on Windows, those functions themselves). It never writes the file, and a file that
// is missing or cannot be read simply gives the defaults.
#include <cstdint>
#include <string>

class TIniFile {
 public:
  explicit TIniFile(const std::string& path);  // records the path, touches nothing
  ~TIniFile();  // Windows: asks the system to drop its cached copy of the file
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  // The value as written (at most 2047 bytes), "" for a key present with an empty value, def
  // when the file, the section or the key is missing.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def);
  // The value by the number rules of platform/IniNumber.h; def when it is missing or no number.
  std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t def);

 private:
  std::string path_;
};
