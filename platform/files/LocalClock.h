#pragma once
// The local date and time, and the locale's settings for writing them, as the platform gives them.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// A broken-down local date and time.
struct LocalDateTime {
  int year = 0;    // four digits
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int millisecond = 0;
};

// True when both name the same second: everything but the milliseconds is equal.
inline bool SameSecond(const LocalDateTime& a, const LocalDateTime& b) {
  return a.second == b.second && a.minute == b.minute && a.hour == b.hour && a.day == b.day &&
         a.month == b.month && a.year == b.year;
}

// The current local date and time (local time zone, from the system clock).
LocalDateTime NowLocal();

// What the locale says about writing a date and a time. The short date is a picture in which each
// slash stands for dateSeparator; the long time is composed from the other fields.
struct FormatSettings {
  std::string shortDateFormat = "m/d/yy";
  char dateSeparator = '/';
  char timeSeparator = ':';
  bool twelveHour = false;       // hours 12, 1..11 with a designator
  bool hourLeadingZero = false;  // "08" rather than "8"
  bool designatorFirst = false;  // "AM 8:05:09" rather than "8:05:09 AM"
  std::string timeAmString = "AM";
  std::string timePmString = "PM";
};

// The settings of the locale in force for the process, read once, when first asked for.
const FormatSettings& LocaleFormatSettings();

// The settings of a named locale, for reading what was written under it: a name as `locale -a`
// lists it (de_DE.UTF-8) or, on Windows, as the system names it (de-DE; C is the invariant
// locale). False when the system does not know the name.
bool NamedLocaleFormatSettings(const std::string& name, FormatSettings& settings);

// Names of locales that NamedLocaleFormatSettings knows here, sorted, at most limit of them
// (UTF-8 ones first on Linux), for telling someone who named an unknown one what to name.
std::vector<std::string> KnownLocaleNames(std::size_t limit);

}  // namespace platform
