// The calendar of the report and the local zone's rules: wall-clock times of the log placed on
// the real time line, also across the hour that autumn repeats and the hour that spring skips.
#include <gtest/gtest.h>

#include "report/DayTable.h"
#include "tests/report/ReportFixture.h"

namespace {

using namespace report;

TEST(LocalTime, DatesFollowTheGregorianCalendar) {
  const struct {
    const char* text;
    bool real;
  } dates[] = {{"2024-02-29", true},  {"2000-02-29", true},  {"1900-02-29", false},
               {"2026-02-29", false}, {"2026-04-31", false}, {"2026-12-31", true},
               {"2026-13-01", false}, {"2026-00-10", false}, {"2026-1-05", false}};
  for (const auto& date : dates) {
    Day day = 0;
    EXPECT_EQ(ReadDate(date.text, day), date.real) << date.text;
    if (date.real) {
      EXPECT_EQ(DateText(day), date.text);
    }
  }
  EXPECT_EQ(DayFromDate(1970, 1, 1), 0);
  EXPECT_EQ(DayFromDate(1969, 12, 31), -1);
  EXPECT_EQ(DateText(DayFromDate(2026, 3, 1) - 1), "2026-02-28");
  EXPECT_EQ(WallClockText(-1), "1969-12-31 23:59:59");
}

// Seconds of a wall-clock time on 2026-MM-DD.
Seconds WallClock(int month, int day, int hour, int minute) {
  return DayFromDate(2026, month, day) * kSecondsPerDay + hour * 3600 + minute * 60;
}

TEST(LocalTime, TheOrderOfTheLinesTellsWhichOfTheRepeatedHoursATimeIs) {
  LocalZone zone = PragueIn2026();
  Seconds first = zone.InstantOf(WallClock(10, 25, 2, 40), 0);  // summer time
  EXPECT_EQ(first, 1792888800);                                 // 00:40 UTC
  // After 02:40 summer time, 02:20 is the winter one; before it, the summer one.
  EXPECT_EQ(zone.InstantOf(WallClock(10, 25, 2, 20), first) - first, 40 * 60);
  EXPECT_EQ(zone.InstantOf(WallClock(10, 25, 2, 20), 0), first - 20 * 60);
  EXPECT_EQ(zone.DateTimeText(first + 40 * 60), "2026-10-25 02:20:00");
  // Times that are not repeated name one instant whatever came before.
  EXPECT_EQ(zone.InstantOf(WallClock(10, 25, 4, 0), first), 1792897200);
  EXPECT_EQ(zone.InstantOf(WallClock(1, 5, 12, 0), first),
            zone.StartOf(DayFromDate(2026, 1, 5)) + 12 * 3600);
  // The skipped hour of spring is read as if the clock had not moved: 02:30 is 03:30.
  EXPECT_EQ(zone.DateTimeText(zone.InstantOf(WallClock(3, 29, 2, 30), 0)), "2026-03-29 03:30:00");
  // Those days last 25 and 23 hours.
  Day autumn = DayFromDate(2026, 10, 25), spring = DayFromDate(2026, 3, 29);
  EXPECT_EQ(zone.StartOf(autumn + 1) - zone.StartOf(autumn), 25 * 3600);
  EXPECT_EQ(zone.StartOf(spring + 1) - zone.StartOf(spring), 23 * 3600);
  EXPECT_EQ(zone.DayOf(zone.StartOf(autumn + 1) - 1), autumn);
  EXPECT_EQ(zone.DayOf(zone.StartOf(autumn + 1)), autumn + 1);

  // A day not monitored at all counts its real hours.
  DayTable days(Period{}, zone);
  days.Unmonitored(zone.StartOf(autumn - 1), zone.StartOf(autumn + 2));
  EXPECT_EQ(days.Of(autumn - 1).notMonitored, 24 * 3600);
  EXPECT_EQ(days.Of(autumn).notMonitored, 25 * 3600);
  EXPECT_EQ(days.Of(autumn + 1).notMonitored, 24 * 3600);
}

}  // namespace
