#include "report/LocalTime.h"

#include <cstdio>

namespace report {
namespace {

struct Date {
  int year, month, day;
};

// The proleptic Gregorian calendar counted in eras of 400 years, which repeat exactly.
Date DateFromDay(Day z) {
  z += 719468;
  Day era = (z >= 0 ? z : z - 146096) / 146097;
  Day doe = z - era * 146097;
  Day yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  Day doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  Day mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

}  // namespace

Day DayFromDate(int year, int month, int day) {
  year -= month <= 2;
  Day era = (year >= 0 ? year : year - 399) / 400;
  Day yoe = year - era * 400;
  Day doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  Day doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string DateText(Day day) {
  Date d = DateFromDay(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

std::string DateTimeText(Seconds at) {
  Seconds inDay = at - StartOf(DayOf(at));
  char time[16];
  std::snprintf(time, sizeof time, " %02d:%02d:%02d", static_cast<int>(inDay / 3600),
                static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
  return DateText(DayOf(at)) + time;
}

std::string DurationText(Seconds duration) {
  if (duration < 0) duration = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(duration / 3600),
                static_cast<int>(duration / 60 % 60), static_cast<int>(duration % 60));
  return text;
}

bool ReadDate(const std::string& text, Day& day) {
  int year = 0, month = 0, dayOfMonth = 0;
  char rest = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &dayOfMonth, &rest) != 3) {
    return false;
  }
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  if (month < 1 || month > 12 || dayOfMonth < 1) return false;
  day = DayFromDate(year, month, dayOfMonth);
  // A day past the month's end comes back as another date.
  return DateText(day) == text;
}

}  // namespace report
