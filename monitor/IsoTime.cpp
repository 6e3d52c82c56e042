#include "monitor/IsoTime.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/files/LocalZone.h"

namespace monitor {

std::string IsoTime(std::int64_t unixSeconds, int utcOffsetSeconds) {
  using namespace std::chrono;
  // The shifted time is read as if it were UTC, so the calendar fields below come out local.
  sys_seconds local{seconds{unixSeconds + utcOffsetSeconds}};
  // floor, unlike truncation, keeps times before 1970 right: -1 at offset 0 gives 1969-12-31 and
  // 23:59:59.
  sys_days day = floor<days>(local);
  year_month_day date{day};
  hh_mm_ss time{local - day};
  // The sign is printed separately, so -1800 still comes out as -00:30.
  int offset = std::abs(utcOffsetSeconds) / 60;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                utcOffsetSeconds < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string IsoLocalTime(std::int64_t unixSeconds) {
  return IsoTime(unixSeconds, platform::LocalUtcOffset(unixSeconds));
}

}  // namespace monitor
