#pragma once
// Local dates and times as the log holds them: civil time without a zone, counted in seconds,
// and written in one fixed form (2026-01-05 13:05:09) whatever the locale of the log.
#include <cstdint>
#include <string>

namespace report {

using Seconds = std::int64_t;  // since 1970-01-01 00:00:00 local time
using Day = std::int64_t;      // days since 1970-01-01

inline constexpr Seconds kSecondsPerDay = 86400;

Day DayFromDate(int year, int month, int day);
inline Day DayOf(Seconds at) {
  return at >= 0 ? at / kSecondsPerDay : -((-at - 1) / kSecondsPerDay) - 1;
}
inline Seconds StartOf(Day day) { return day * kSecondsPerDay; }

std::string DateText(Day day);               // 2026-01-05
std::string DateTimeText(Seconds at);        // 2026-01-05 13:05:09
std::string DurationText(Seconds duration);  // 27:03:09, hours not wrapped

// Reads YYYY-MM-DD (a real date); false otherwise.
bool ReadDate(const std::string& text, Day& day);

}  // namespace report
