#include "monitor/IsoTime.h"

#include <cstdio>
#include <cstdlib>

namespace monitor {

std::string IsoLocalTime(const platform::ZonedDateTime& time) {
  const platform::LocalDateTime& t = time.local;
  int offset = std::abs(time.utcOffsetSeconds) / 60;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, time.utcOffsetSeconds < 0 ? '-' : '+',
                offset / 60, offset % 60);
  return text;
}

std::string IsoLocalTime(std::int64_t unixSeconds) {
  return IsoLocalTime(platform::LocalAt(unixSeconds));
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
