#include "report/LocalTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace report {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

year_month_day DateOf(Day day) { return year_month_day{sys_days{days{day}}}; }

}  // namespace

Day DayFromDate(int year, int month, int day) {
  year_month_day date{std::chrono::year{year}, std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  return sys_days{date}.time_since_epoch().count();
}

std::string DateText(Day day) {
  year_month_day date = DateOf(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string WallClockText(Seconds wallClock) {
  Day day = WallClockDay(wallClock);
  std::chrono::hh_mm_ss<std::chrono::seconds> time{
      std::chrono::seconds{wallClock - day * kSecondsPerDay}};
  char text[16];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return DateText(day) + text;
}

bool ReadDate(const std::string& text, Day& day) {
  int year = 0;
  unsigned month = 0, dayOfMonth = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  std::sscanf(text.c_str(), "%4d-%2u-%2u", &year, &month, &dayOfMonth);
  year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                      std::chrono::day{dayOfMonth}};
  if (!date.ok()) return false;
  day = DayFromDate(year, static_cast<int>(month), static_cast<int>(dayOfMonth));
  return true;
}

int LocalZone::OffsetFromRule(Seconds instant) const {
  instant = std::clamp(instant, kEarliest, kLatest);
  if (instant >= from_ && instant < to_) return offset_;
  // The zone's rules change the offset at most once a day: the offset at both ends of the UTC
  // day, and where they differ, the second of the change found by halving.
  Seconds dayStart = WallClockDay(instant) * kSecondsPerDay, dayEnd = dayStart + kSecondsPerDay;
  int first = rule_(dayStart), last = rule_(dayEnd - 1);
  Seconds change = dayEnd;
  if (first != last) {
    Seconds low = dayStart, high = dayEnd - 1;  // the rule says first at low, not at high
    while (high - low > 1) {
      Seconds middle = low + (high - low) / 2;
      (rule_(middle) == first ? low : high) = middle;
    }
    change = high;
  }
  if (instant < change) {
    from_ = dayStart, to_ = change, offset_ = first;
  } else {
    from_ = change, to_ = dayEnd, offset_ = last;
  }
  return offset_;
}

Seconds LocalZone::InstantAcrossAChange(Seconds wallClock, Seconds after) const {
  Day day = WallClockDay(wallClock);
  // The offsets in force a day before and a day after: the instants the time may name.
  int before = OffsetAt(wallClock - kSecondsPerDay), later = OffsetAt(wallClock + kSecondsPerDay);
  Seconds early = wallClock - before, late = wallClock - later;
  bool earlyFits = OffsetAt(early) == before, lateFits = OffsetAt(late) == later;
  if (before == later) {
    // No change within a day of it: the whole wall-clock day names its instants so.
    plainDay_ = day, plainOffset_ = before, plainDayKnown_ = true;
    return early;
  }
  if (earlyFits && lateFits) {
    Seconds first = std::min(early, late), second = std::max(early, late);
    return after <= first ? first : second;
  }
  return lateFits && !earlyFits ? late : early;
}

std::string LocalZone::DateTimeText(Seconds instant) const {
  return WallClockText(WallClock(instant));
}

}  // namespace report
