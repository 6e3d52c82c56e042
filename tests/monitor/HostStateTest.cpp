#include "monitor/HostState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/IsoTime.h"
#include "platform/files/LocalZone.h"

namespace {

using monitor::Outcome;

// One tick a second from 1000 s on, each letter an outcome: E echo, T time-out, U unreachable,
// X TTL exceeded, R error, F failed attempt.
Outcome OutcomeOf(char c) {
  switch (c) {
    case 'E':
      return Outcome::Echo;
    case 'T':
      return Outcome::Timeout;
    case 'U':
      return Outcome::Unreachable;
    case 'X':
      return Outcome::TtlExceeded;
    case 'R':
      return Outcome::Error;
    default:
      return Outcome::Failed;
  }
}

struct StateCase {
  const char* name;
  int downAfter, upAfter;
  const char* ticks;
  // Each change as "down@<tick>/<previous seconds>" or "up@...": <tick> the index of the new
  // state's first tick.
  std::vector<std::string> changes;
};

// GoogleTest finds this by its name and shows the case's name in messages instead of the raw bytes
// of the struct.
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class HostStateCases : public ::testing::TestWithParam<StateCase> {};

TEST_P(HostStateCases, ChangesAtTheThresholdsFromTheStreaksFirstTick) {
  const StateCase& c = GetParam();
  // The state begins one second before the first tick, so a change at tick 0 has a previous state
  // of 1 s.
  const std::int64_t startMs = 999'000, firstTickMs = 1'000'000;
  monitor::HostState state({c.downAfter, c.upAfter}, startMs);
  std::vector<std::string> changes;
  for (std::size_t i = 0; c.ticks[i] != '\0'; ++i) {
    auto change =
        state.Tick(OutcomeOf(c.ticks[i]), firstTickMs + static_cast<std::int64_t>(i) * 1000);
    if (!change) continue;
    // Turns the time back into a tick index: 1'002'000 gives (1'002'000 - 1'000'000) / 1000 = 2.
    std::int64_t tick = (change->since - firstTickMs) / 1000;
    changes.push_back(std::string(change->up ? "up@" : "down@") + std::to_string(tick) + "/" +
                      std::to_string(change->previousSeconds));
    EXPECT_EQ(change->up, state.Up());
    EXPECT_EQ(change->since, state.Since());
  }
  EXPECT_EQ(changes, c.changes);
}

// In the first case the misses are ticks 2 to 4. The third one brings the change, but it is dated
// to tick 2: 1002 s - 999 s gives "down@2/3". The echo at tick 5 gives "up@5/3", as 1005 s - 1002
// s is 3 s.
INSTANTIATE_TEST_SUITE_P(
    Streaks, HostStateCases,
    ::testing::Values(
        StateCase{"DefaultsDownAfterThreeMisses", 3, 1, "EETTTE", {"down@2/3", "up@5/3"}},
        // Every kind that is no echo is a miss, mixed in one streak.
        StateCase{"EveryKindOfMissCounts", 6, 1, "TUXRFTE", {"down@0/1", "up@6/6"}},
        StateCase{"AnEchoEndsTheMissStreak", 3, 1, "TTETTETT", {}},
        StateCase{"UpAfterTwoEchoesInARow", 1, 2, "TEFEEE", {"down@0/1", "up@3/3"}},
        StateCase{"ThresholdsBelowOneCountAsOne", 0, -5, "TET", {"down@0/1", "up@1/1", "down@2/1"}},
        StateCase{"EchoesWhileUpChangeNothing", 2, 1, "EEEE", {}},
        StateCase{"MissesWhileDownChangeNothing", 1, 1, "TTTT", {"down@0/1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostState, NeverGivesANegativeDurationWhenTheClockGoesBack) {
  monitor::HostState state({1, 1}, 5'000'000);
  // The tick lies 1000 s before the start, which would give -1000 s; the duration stops at 0.
  auto change = state.Tick(Outcome::Timeout, 4'000'000);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->previousSeconds, 0);
}

// The entries print whole seconds: the duration is their difference, whatever the milliseconds.
TEST(HostState, PreviousSecondsIsTheDifferenceOfThePrintedSeconds) {
  struct Case {
    std::int64_t startMs, changeMs, seconds;
  } cases[] = {
      {999'900, 1'005'100, 6},
      {999'000, 1'005'999, 6},
      {999'999, 1'000'000, 1},
      {1'000'100, 1'000'900, 0},
  };
  for (const Case& c : cases) {
    monitor::HostState state({1, 1}, c.startMs);
    auto change = state.Tick(Outcome::Timeout, c.changeMs);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->previousSeconds, c.seconds) << c.startMs << " to " << c.changeMs;
  }
}

TEST(IsoTime, WritesTheTimeAtItsOffset) {
  const std::int64_t when = 1'797'779'497;  // 2026-12-20T15:11:37Z
  struct Case {
    std::int64_t unixSeconds;
    int offset;
    const char* text;
  } cases[] = {
      {when, 3600, "2026-12-20T16:11:37+01:00"},
      {when, -(5 * 3600 + 30 * 60), "2026-12-20T09:41:37-05:30"},
      {when, 0, "2026-12-20T15:11:37+00:00"},
      {when, 9 * 3600, "2026-12-21T00:11:37+09:00"},  // the next day there
      {1'709'164'800, 0, "2024-02-29T00:00:00+00:00"},
      {0, -3600, "1969-12-31T23:00:00-01:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(monitor::IsoTime(c.unixSeconds, c.offset), c.text);
}

TEST(IsoTime, TakesTheLocalZonesOffsetAtThatTime) {
  const std::int64_t when = 1'797'779'497;
  // The offset is looked up for the time itself and not for now, as summer time can make the two
  // differ.
  EXPECT_EQ(monitor::IsoLocalTime(when), monitor::IsoTime(when, platform::LocalUtcOffset(when)));
}

}  // namespace
