#include "platform/files/LocalClock.h"

#include <ctime>
#include <langinfo.h>
#include <locale.h>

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

}  // namespace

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
