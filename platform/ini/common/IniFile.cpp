/*
 * Holds the reader's platform-independent part; integers are read through ReadString, so both
 * share its lookup rules.
 */
#include "platform/ini/IniFile.h"

#include "platform/ini/IniNumber.h"

TIniFile::TIniFile(const std::string& path) : path_(path) {}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t def) {
  // An empty default is no number, so a missing key ends in def.
  return platform::ParseIniInteger(ReadString(section, key, "")).value_or(def);
}
