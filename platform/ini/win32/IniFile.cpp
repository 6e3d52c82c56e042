#include "platform/ini/IniFile.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/base/SameText.h"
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

bool TIniFile::SectionExists(const std::string& section) {
  if (!Usable()) return false;
  // The names of all sections, each ended by a NUL, the list by a second one; a list that does
  // not fit is cut, and then read again with room for all of it.
  std::vector<char> names(4096);
  for (;;) {
    DWORD n = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()),
                                             path_.c_str());
    if (n + 2 < names.size() || names.size() >= static_cast<std::size_t>(kMaxFileSize)) {
      names.resize(n);
      break;
    }
    names.resize(names.size() * 4);
  }
  std::string_view rest(names.data(), names.size());
  while (!rest.empty()) {
    std::string_view name = rest.substr(0, rest.find('\0'));
    if (platform::SameTextAscii(name, section)) return true;
    rest.remove_prefix(std::min(rest.size(), name.size() + 1));
  }
  return false;
}
