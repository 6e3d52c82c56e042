// The model's rules where the fixtures do not reach: ticks without an outcome or without their
// sending line, gaps over several days, a clock set back.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "report/CurrentState.h"
#include "report/DayTable.h"
#include "report/Outages.h"

namespace {

using namespace report;

const Day kDay = DayFromDate(2026, 1, 5);
const LocalZone kUtc = LocalZone::Utc();

// Seconds of 2026-01-05 plus days, hours, minutes.
Seconds At(int days, int hours, int minutes = 0) {
  return (kDay + days) * kSecondsPerDay + hours * 3600 + minutes * 60;
}

struct Model {
  DayTable days{Period{}, kUtc};
  Outages outages{Period{}, kUtc};
  CurrentState state;
  TickStream stream{kUtc, {&days, &outages, &state}};

  std::vector<Outage> List() const {
    std::vector<Outage> list;
    outages.ForEach([&list](const Outage& o) { list.push_back(o); });
    return list;
  }

  Model& Run(const std::vector<LogLine>& lines) {
    for (const LogLine& line : lines) stream.Add(line);
    stream.Finish();
    return *this;
  }
};

TEST(TickModel, ATickWithoutOutcomeFailsUnlessItIsTheLastLine) {
  Model m;
  m.Run({{At(0, 8), LineKind::Execute},
         {At(0, 8, 1), LineKind::Sending},  // no outcome: the next tick came
         {At(0, 8, 2), LineKind::Sending},
         {At(0, 8, 2), LineKind::Outcome, Outcome::Error},  // the message of the error kind
         {At(0, 8, 3), LineKind::Sending},
         {At(0, 8, 4), LineKind::Exit},  // stopped before its outcome
         {At(0, 9), LineKind::Execute},
         {At(0, 9, 1), LineKind::Sending}});  // still waiting when the log ends
  DayCounts day = m.days.Of(kDay);
  EXPECT_EQ(day.ticks, 3);
  EXPECT_EQ(day.Count(Outcome::Failed), 3);
  ASSERT_EQ(m.List().size(), 1u);
  EXPECT_TRUE(m.List()[0].ongoing);
  EXPECT_EQ(m.List()[0].start, At(0, 8, 1));
  EXPECT_EQ(m.List()[0].End(), At(0, 9, 1));
  EXPECT_EQ(m.List()[0].notMonitored, 56 * 60);
}

TEST(TickModel, AnOutcomeWhoseSendingLineIsMissingIsATickOfItsOwn) {
  Model m;
  m.Run({{At(0, 8), LineKind::Outcome, Outcome::Timeout},
         {At(0, 8, 1), LineKind::Sending},
         {At(0, 8, 1), LineKind::Outcome, Outcome::Echo}});
  EXPECT_EQ(m.days.Of(kDay).ticks, 2);
  EXPECT_EQ(m.days.Of(kDay).Count(Outcome::Timeout), 1);
  ASSERT_EQ(m.List().size(), 1u);
  EXPECT_EQ(m.List()[0].Duration(), 60);
}

TEST(TickModel, TimeNotMonitoredIsSplitAtEveryMidnight) {
  Model m;
  m.Run({{At(0, 22), LineKind::Exit},
         {At(2, 2), LineKind::Execute},
         {At(2, 3), LineKind::Sending},
         {At(2, 3), LineKind::Outcome, Outcome::Echo},
         // A line of the running service after an exit: its start line is missing.
         {At(2, 4), LineKind::Exit},
         {At(2, 5), LineKind::Sending},
         {At(2, 5), LineKind::Outcome, Outcome::Echo}});
  EXPECT_EQ(m.days.Of(kDay).notMonitored, 2 * 3600);
  EXPECT_EQ(m.days.Of(kDay + 1).notMonitored, 24 * 3600);
  EXPECT_EQ(m.days.Of(kDay + 2).notMonitored, 3 * 3600);
  EXPECT_FALSE(m.stream.Stopped());
}

// A stop of years is counted as well as one of hours, without a counter per day, and the days
// listed run on through a month without a tick but not through more.
TEST(TickModel, LongStopsAndQuietStretches) {
  const Day quiet = DayTable::kMostQuietDays;
  Model m;
  m.Run({{At(0, 8), LineKind::Sending},
         {At(0, 8), LineKind::Outcome, Outcome::Echo},
         {At(0, 22), LineKind::Exit},
         {At(100000, 2), LineKind::Execute},
         {At(100000, 3), LineKind::Sending},
         {At(100000, 3), LineKind::Outcome, Outcome::Timeout},
         // Quiet for the longest stretch still listed, then for a day more.
         {At(100001 + quiet, 3), LineKind::Sending},
         {At(100001 + quiet, 3), LineKind::Outcome, Outcome::Echo},
         {At(100002 + 2 * quiet + 1, 3), LineKind::Sending},
         {At(100002 + 2 * quiet + 1, 3), LineKind::Outcome, Outcome::Echo}});
  EXPECT_EQ(m.days.Of(kDay).notMonitored, 2 * 3600);
  EXPECT_EQ(m.days.Of(kDay + 1).notMonitored, 24 * 3600);
  EXPECT_EQ(m.days.Of(kDay + 54321).notMonitored, 24 * 3600);
  EXPECT_EQ(m.days.Of(kDay + 99999).notMonitored, 24 * 3600);
  EXPECT_EQ(m.days.Of(kDay + 100000).notMonitored, 2 * 3600);
  EXPECT_EQ(m.days.Of(kDay + 100000).ticks, 1);
  EXPECT_EQ(m.days.Total().notMonitored, At(100000, 2) - At(0, 22));
  EXPECT_EQ(m.days.Total().ticks, 4);
  EXPECT_EQ(m.days.Total().Count(Outcome::Echo), 3);

  const Day last = kDay + 100002 + 2 * quiet + 1;
  std::vector<std::pair<Day, Day>> listed, notListed;
  for (const DayStretch& s : m.days.Stretches(kDay, last)) {
    (s.listed ? listed : notListed).emplace_back(s.first - kDay, s.last - kDay);
  }
  EXPECT_EQ(listed, (std::vector<std::pair<Day, Day>>{
                        {0, 0}, {100000, 100001 + quiet}, {100002 + 2 * quiet + 1, last - kDay}}));
  EXPECT_EQ(notListed,
            (std::vector<std::pair<Day, Day>>{{1, 99999}, {100002 + quiet, 100002 + 2 * quiet}}));
  // A log of days close together is one stretch, listed whole.
  EXPECT_EQ(m.days.Stretches(kDay + 100000, kDay + 100001 + quiet).size(), 1u);
}

TEST(TickModel, AClockSetBackGivesNoNegativeTime) {
  Model m;
  m.Run({{At(0, 9), LineKind::Sending},
         {At(0, 9), LineKind::Outcome, Outcome::Timeout},
         {At(0, 9, 5), LineKind::Exit},
         {At(0, 8), LineKind::Execute},  // an hour earlier
         {At(0, 8), LineKind::Sending},
         {At(0, 8), LineKind::Outcome, Outcome::Echo}});
  EXPECT_EQ(m.days.Of(kDay).notMonitored, 0);
  ASSERT_EQ(m.List().size(), 1u);
  EXPECT_EQ(m.List()[0].Duration(), 0);
  EXPECT_EQ(m.state.Last(), Outcome::Echo);
}

TEST(TickModel, AvailabilityIsRoundedToHundredthsButNeverToAllOrNothing) {
  DayCounts counts;
  EXPECT_EQ(AvailabilityText(counts), "");
  counts.ticks = 3;
  counts.outcomes[static_cast<int>(Outcome::Echo)] = 2;
  EXPECT_EQ(AvailabilityText(counts), "66.67");
  counts.ticks = 8;
  counts.outcomes[static_cast<int>(Outcome::Echo)] = 1;
  EXPECT_EQ(AvailabilityText(counts), "12.50");
  counts.ticks = 80000;
  counts.outcomes[static_cast<int>(Outcome::Echo)] = 79999;  // 99.99875
  EXPECT_EQ(AvailabilityText(counts), "99.99");          // 100.00 only when every tick had its echo
  counts.outcomes[static_cast<int>(Outcome::Echo)] = 1;  // 0.00125
  EXPECT_EQ(AvailabilityText(counts), "0.01");           // 0.00 only when none had
}

}  // namespace

namespace {

// More outages than are held in memory: the rest go through a temporary file in runs, and come
// back complete in either order.
TEST(TickModel, ManyOutagesComeBackCompleteInEitherOrder) {
  const std::size_t count = 2 * Outages::kHeld + 1000;
  std::vector<Outage> expected;
  Outages inTime(Period{}, kUtc, OutageOrder::Time);
  Outages longest(Period{}, kUtc, OutageOrder::LongestFirst);
  TickStream stream(kUtc, {&inTime, &longest});
  std::uint32_t random = 7;
  Seconds at = At(0, 0);
  for (std::size_t i = 0; i < count; ++i) {
    random = random * 1103515245u + 12345u;
    Seconds length = 10 * ((random >> 16) % 50 + 1);  // ties are many
    stream.Add({at, LineKind::Sending});
    stream.Add({at, LineKind::Outcome, Outcome::Timeout});
    stream.Add({at + length, LineKind::Sending});
    stream.Add({at + length, LineKind::Outcome, Outcome::Echo});
    Outage o;
    o.start = at;
    o.duration = static_cast<std::uint32_t>(length);
    o.ticks[static_cast<int>(Outcome::Timeout)] = 1;
    expected.push_back(o);
    at += length + 10;
  }
  stream.Finish();
  auto key = [](const Outage& o) { return std::pair(o.start, o.Duration()); };
  auto listOf = [&](const Outages& outages) {
    std::vector<std::pair<Seconds, Seconds>> list;
    outages.ForEach([&](const Outage& o) { list.push_back(key(o)); });
    return list;
  };
  std::vector<std::pair<Seconds, Seconds>> time, longestFirst;
  for (const Outage& o : expected) time.push_back(key(o));
  longestFirst = time;
  std::sort(longestFirst.begin(), longestFirst.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  EXPECT_EQ(inTime.Count(), count);
  EXPECT_EQ(listOf(inTime), time);
  EXPECT_EQ(listOf(longest), longestFirst);
}

}  // namespace
