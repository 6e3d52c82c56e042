#pragma once
// Turns what each platform says about its locale into our FormatSettings. Pure, so that both
// mappings are tested on every target.
#include <string>

#include "platform/files/LocalClock.h"

namespace platform {

// The C library's LC_TIME items (nl_langinfo): strftime pictures and the designators.
struct LangInfoTime {
  std::string dateFormat;      // D_FMT, e.g. "%d.%m.%Y"
  std::string timeFormat;      // T_FMT, e.g. "%H:%M:%S" or "%r"
  std::string timeFormatAmPm;  // T_FMT_AMPM, e.g. "%I:%M:%S %p"
  std::string am;              // AM_STR
  std::string pm;              // PM_STR
};
FormatSettings SettingsFromLangInfo(const LangInfoTime& info);

// The Windows locale items (GetLocaleInfoA), as the strings it returns.
struct LocaleInfoTime {
  std::string shortDate;     // LOCALE_SSHORTDATE, e.g. "d.M.yyyy"
  std::string dateSep;       // LOCALE_SDATE
  std::string timeSep;       // LOCALE_STIME
  std::string clock;         // LOCALE_ITIME: "0" 12-hour, "1" 24-hour
  std::string leadingZero;   // LOCALE_ITLZERO: "0" no, "1" yes
  std::string am;            // LOCALE_S1159
  std::string pm;            // LOCALE_S2359
  std::string markPosition;  // LOCALE_ITIMEMARKPOSN: "0" after the time, "1" before it
};
FormatSettings SettingsFromLocaleInfo(const LocaleInfoTime& info);

}  // namespace platform
