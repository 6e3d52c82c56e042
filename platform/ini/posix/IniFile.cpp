/*
 * Answers INI reads from a copy of the file held in memory, which Usable loads on first use and
 * the lookups then search.
 */
#include "platform/ini/IniFile.h"

#include <optional>

#include "platform/ini/common/IniText.h"
#include "platform/base/posix/WholeFile.h"

TIniFile::~TIniFile() = default;

bool TIniFile::Usable() {
  // A failed load is remembered as well, so a file that appears later is not noticed by this
  // reader.
  if (!usable_) {
    std::optional<std::string> contents =
        platform::posix::ReadWholeFile(path_, static_cast<std::size_t>(kMaxFileSize));
    usable_ = contents.has_value();
    if (contents) contents_ = std::move(*contents);
  }
  return *usable_;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) {
  std::optional<std::string> value;
  if (Usable()) value = platform::LookupIniValue(contents_, section, key);
  // Only the default passes through IniDefaultValue: "abc " comes back as "abc". A key with an
  // empty value still counts as found.
  return value ? *value : platform::IniDefaultValue(def);
}

bool TIniFile::SectionExists(const std::string& section) {
  return Usable() && platform::HasIniSection(contents_, section);
}
