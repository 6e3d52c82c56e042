#include "platform/LocalClock.h"

#include <ctime>
#include <langinfo.h>
#include <locale.h>

#include "platform/common/LocaleMapping.h"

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

// LC_TIME of the environment (LC_ALL, LC_TIME, LANG), without touching the process's own locale;
// a locale that is not installed gives C.
FormatSettings ReadEnvironmentSettings() {
  locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0))
    locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  LangInfoTime info{nl_langinfo_l(D_FMT, locale), nl_langinfo_l(T_FMT, locale),
                    nl_langinfo_l(T_FMT_AMPM, locale), nl_langinfo_l(AM_STR, locale),
                    nl_langinfo_l(PM_STR, locale)};
  freelocale(locale);
  return SettingsFromLangInfo(info);
}

}  // namespace

const FormatSettings& LocaleFormatSettings() {
  static const FormatSettings settings = ReadEnvironmentSettings();
  return settings;
}

}  // namespace platform
