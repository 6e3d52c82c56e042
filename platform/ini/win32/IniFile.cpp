#include "platform/ini/IniFile.h"

#include <windows.h>

#include "platform/ini/common/IniText.h"

TIniFile::~TIniFile() {
  // With no section, key or value this only flushes the system's cached copy; nothing is written.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
}

bool TIniFile::Usable() {
  // The profile functions read the file whole and keep it: only its size is looked at here.
  if (!usable_) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    bool found = GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &info) != 0;
    std::int64_t size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // A file that cannot be looked at is left to the profile functions, which give the defaults.
    usable_ = !found || size <= kMaxFileSize;
  }
  return *usable_;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) {
  if (!Usable()) return platform::IniDefaultValue(def);
  char buffer[2048];
  DWORD copied = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer,
                                          sizeof buffer, path_.c_str());
  return std::string(buffer, copied);
}
