#include "platform/files/LocalClock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <set>

#include "platform/files/common/LocaleMapping.h"

namespace platform {

LocalDateTime NowLocal() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The conversion is the costly part, and within one second of the clock it gives the same.
  thread_local time_t lastSecond = -1;
  thread_local tm local{};
  if (now.tv_sec != lastSecond) {
    localtime_r(&now.tv_sec, &local);
    lastSecond = now.tv_sec;
  }
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(now.tv_nsec / 1000000)};
}

namespace {

// The LC_TIME items of a locale, without touching the process's own locale; "" names the
// environment's (LC_ALL, LC_TIME, LANG). False for a locale that is not installed.
bool ReadSettings(const char* name, FormatSettings& settings) {
  locale_t locale = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return false;
  LangInfoTime info{nl_langinfo_l(D_FMT, locale), nl_langinfo_l(T_FMT, locale),
                    nl_langinfo_l(T_FMT_AMPM, locale), nl_langinfo_l(AM_STR, locale),
                    nl_langinfo_l(PM_STR, locale)};
  freelocale(locale);
  settings = SettingsFromLangInfo(info);
  return true;
}

// The environment's locale; one that is not installed gives C.
FormatSettings ReadEnvironmentSettings() {
  FormatSettings settings;
  if (!ReadSettings("", settings)) ReadSettings("C", settings);
  return settings;
}

constexpr const char* kLocaleFolder = "/usr/lib/locale";

// The names in the C library's locale archive: a header of 32-bit words, then a hash table of
// (hash, name offset, record offset) entries; an entry without a record is free.
void ArchiveLocaleNames(std::set<std::string>& names) {
  std::ifstream in(std::string(kLocaleFolder) + "/locale-archive", std::ios::binary);
  std::string archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&archive](std::size_t at, std::uint32_t& value) {
    if (at + 4 > archive.size()) return false;
    std::memcpy(&value, archive.data() + at, 4);
    return true;
  };
  std::uint32_t magic = 0, table = 0, size = 0;
  if (!word(0, magic) || magic != 0xde020109u || !word(8, table) || !word(16, size)) return;
  for (std::uint32_t i = 0; i < size; ++i) {
    std::uint32_t nameAt = 0, record = 0;
    std::size_t entry = std::size_t(table) + std::size_t(i) * 12;
    if (!word(entry + 4, nameAt) || !word(entry + 8, record)) return;
    if (record == 0 || nameAt >= archive.size()) continue;
    names.insert(archive.c_str() + nameAt);
  }
}

bool Utf8Name(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find(".utf8") != std::string::npos || lower.find(".utf-8") != std::string::npos;
}

}  // namespace

std::vector<std::string> KnownLocaleNames(std::size_t limit) {
  std::set<std::string> names;
  ArchiveLocaleNames(names);
  // Locales compiled into folders of their own (C.utf8 on Debian).
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kLocaleFolder, error)) {
    if (std::filesystem::exists(entry.path() / "LC_TIME", error)) {
      names.insert(entry.path().filename().string());
    }
  }
  std::vector<std::string> known;
  FormatSettings unused;
  for (const std::string& name : names) {
    if (ReadSettings(name.c_str(), unused)) known.push_back(name);
  }
  std::stable_partition(known.begin(), known.end(), Utf8Name);
  if (known.size() > limit) known.resize(limit);
  return known;
}

const FormatSettings& LocaleFormatSettings() {
  static const FormatSettings settings = ReadEnvironmentSettings();
  return settings;
}

bool NamedLocaleFormatSettings(const std::string& name, FormatSettings& settings) {
  if (name.empty()) return false;
  // de_DE names no code set; the tables are mostly installed for UTF-8 only.
  return ReadSettings(name.c_str(), settings) ||
         (name.find('.') == std::string::npos && ReadSettings((name + ".UTF-8").c_str(), settings));
}

}  // namespace platform
