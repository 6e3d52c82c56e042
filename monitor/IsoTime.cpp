#include "monitor/IsoTime.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files/LocalZone.h"

namespace monitor {
namespace {

struct CivilDate {
  std::int64_t year;
  int month, day;
};

// The proleptic Gregorian date of a count of days since 1970-01-01, by eras of 400 years.
CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;  // from 0000-03-01, so that a leap day ends its year
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
  int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

std::string IsoTime(std::int64_t unixSeconds, int utcOffsetSeconds) {
  std::int64_t local = unixSeconds + utcOffsetSeconds;
  std::int64_t days = FloorDiv(local, 86400);
  std::int64_t second = local - days * 86400;
  CivilDate date = CivilFromDays(days);
  int offset = std::abs(utcOffsetSeconds) / 60;
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d%c%02d:%02d",
                static_cast<long long>(date.year), date.month, date.day,
                static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                static_cast<int>(second % 60), utcOffsetSeconds < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

std::string IsoLocalTime(std::int64_t unixSeconds) {
  return IsoTime(unixSeconds, platform::LocalUtcOffset(unixSeconds));
}

std::string DurationText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  std::int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
  std::string text;
  if (days > 0) text += std::to_string(days) + " d ";
  if (days > 0 || hours > 0) text += std::to_string(hours) + " h ";
  if (days > 0 || hours > 0 || minutes > 0) text += std::to_string(minutes) + " min ";
  return text + std::to_string(seconds % 60) + " s";
}

}  // namespace monitor
