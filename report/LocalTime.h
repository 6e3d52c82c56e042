#pragma once
// Times as the log holds them: local wall-clock times without a zone, placed on the real time
// line by the local zone's rules, so that an outage across a change of the clock counts its real
// length; written in one fixed form (2026-01-05 13:05:09) whatever the locale of the log.
#include <cstdint>
#include <functional>
#include <string>

namespace report {

using Seconds = std::int64_t;  // instants: since 1970-01-01 00:00:00 UTC
using Day = std::int64_t;      // local days since 1970-01-01

inline constexpr Seconds kSecondsPerDay = 86400;

// The day of seconds since 1970-01-01 00:00:00 on the wall clock, rounded down before 1970 too.
inline Day WallClockDay(Seconds wallClock) {
  return wallClock >= 0 ? wallClock / kSecondsPerDay : -((-wallClock - 1) / kSecondsPerDay) - 1;
}

Day DayFromDate(int year, int month, int day);
std::string DateText(Day day);  // 2026-01-05

// Reads YYYY-MM-DD (a real date); false otherwise.
bool ReadDate(const std::string& text, Day& day);

// The offset of local time from UTC in seconds at an instant.
using OffsetRule = std::function<int(Seconds instant)>;

// The local zone: wall-clock times and the instants they name. A wall-clock time names one
// instant, two in the hour repeated when the clock goes back, none in the hour it skips.
class LocalZone {
 public:
  explicit LocalZone(OffsetRule rule) : rule_(std::move(rule)) {}
  // Wall-clock time is UTC: no offset, no change.
  static LocalZone Utc() {
    return LocalZone([](Seconds) { return 0; });
  }

  // The wall-clock time at an instant, as seconds since 1970-01-01 00:00:00 on that clock.
  Seconds WallClock(Seconds instant) const { return instant + OffsetAt(instant); }
  Day DayOf(Seconds instant) const { return WallClockDay(WallClock(instant)); }
  // The first instant of a local day.
  Seconds StartOf(Day day) const { return InstantOf(day * kSecondsPerDay, kEarliest); }
  // The instant a wall-clock time names: of two, the first that is not before `after` (lines
  // follow each other in time), else the later; in a skipped hour, as if the clock had not moved.
  Seconds InstantOf(Seconds wallClock, Seconds after) const {
    if (plainDayKnown_ && WallClockDay(wallClock) == plainDay_) return wallClock - plainOffset_;
    return InstantAcrossAChange(wallClock, after);
  }

  // The end of the span in which the offset at an instant holds: no later than the next UTC
  // midnight, and no later than the next change.
  Seconds OffsetHoldsUntil(Seconds instant) const {
    OffsetAt(instant);
    return to_;
  }

  std::string DateTimeText(Seconds instant) const;  // 2026-01-05 13:05:09, wall clock

  static constexpr Seconds kEarliest = -2208988800;  // 1900-01-01: rules are asked within 1900-2199
  static constexpr Seconds kLatest = 7258118400;     // 2200-01-01

 private:
  // Called once a line per second of the log: the usual case without a call.
  int OffsetAt(Seconds instant) const {
    return instant >= from_ && instant < to_ ? offset_ : OffsetFromRule(instant);
  }
  int OffsetFromRule(Seconds instant) const;
  Seconds InstantAcrossAChange(Seconds wallClock, Seconds after) const;

  OffsetRule rule_;
  // The offset holds over [from_, to_): the last span asked for, within one UTC day.
  mutable Seconds from_ = 0, to_ = 0;
  mutable int offset_ = 0;
  // A wall-clock day that names its instants with one offset, without a change.
  mutable Day plainDay_ = 0;
  mutable bool plainDayKnown_ = false;
  mutable int plainOffset_ = 0;
};

// The wall-clock date and time of seconds on that clock.
std::string WallClockText(Seconds wallClock);

}  // namespace report
