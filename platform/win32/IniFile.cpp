#include "platform/IniFile.h"

#include <windows.h>

TIniFile::~TIniFile() {
  // With no section, key or value this only flushes the system's cached copy; nothing is written.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) {
  char buffer[2048];
  DWORD copied = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer,
                                          sizeof buffer, path_.c_str());
  return std::string(buffer, copied);
}
