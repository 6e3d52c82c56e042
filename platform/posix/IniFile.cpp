#include "platform/IniFile.h"

#include <optional>

#include "platform/common/IniText.h"
#include "platform/posix/WholeFile.h"

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) {
  // The file is read afresh on every call, as the profile functions see its current state.
  std::optional<std::string> contents = platform::posix::ReadWholeFile(path_);
  std::optional<std::string> value;
  if (contents) value = platform::LookupIniValue(*contents, section, key);
  return value ? *value : platform::IniDefaultValue(def);
}
