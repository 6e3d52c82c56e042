// TTimer's arming rules and the message loop that delivers its ticks, on the test's main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/timer/Timer.h"
#include "tests/platform/RunLoop.h"
#include "tests/support/Eventually.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(TimerTest, NeverArmedWithoutIntervalHandlerOrEnabled) {
  int ticks = 0;
  TTimer zero, unbound, disabled;
  zero.SetInterval(0);
  zero.SetOnTimer([&](TTimer&) { ++ticks; });
  zero.SetEnabled(true);
  unbound.SetInterval(10);
  unbound.SetEnabled(true);
  disabled.SetInterval(10);
  disabled.SetOnTimer([&](TTimer&) { ++ticks; });
  bool timedOut = false;
  RunLoopFor(milliseconds(300), timedOut);
  EXPECT_TRUE(timedOut);
  EXPECT_EQ(ticks, 0);
}

TEST(TimerTest, ChangingTheIntervalRearmsAtOnce) {
  TTimer timer, changer;
  int ticks = 0;
  timer.SetInterval(3600000);
  timer.SetOnTimer([&](TTimer&) {
    if (++ticks == 3) platform::QuitMessageLoop();
  });
  timer.SetEnabled(true);
  changer.SetInterval(20);
  changer.SetOnTimer([&](TTimer& self) {
    timer.SetInterval(10);
    self.SetEnabled(false);
  });
  changer.SetEnabled(true);
  bool timedOut = false;
  RunLoopFor(milliseconds(10000), timedOut);
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(timer.Interval(), 10u);
}

// A tick that outlasts many periods is followed by one tick, not by the missed ones.
TEST(TimerTest, LongTickIsFollowedByOneTickNotByTheMissedOnes) {
  TTimer timer;
  std::vector<Clock::time_point> ticks;
  timer.SetInterval(10);
  timer.SetOnTimer([&](TTimer&) {
    ticks.push_back(Clock::now());
    if (ticks.size() == 1) std::this_thread::sleep_for(milliseconds(300));
    if (ticks.size() == 4) platform::QuitMessageLoop();
  });
  timer.SetEnabled(true);
  bool timedOut = false;
  RunLoopFor(milliseconds(10000), timedOut);
  ASSERT_EQ(ticks.size(), 4u);
  // Had the 29 missed ticks been made up, ticks 2 to 4 would follow each other at once.
  EXPECT_GE(ticks[3] - ticks[1], milliseconds(10));
  EXPECT_GE(ticks[1] - ticks[0], milliseconds(300));
}

TEST(TimerTest, DisarmingDropsATickAlreadyDue) {
  TTimer timer;
  int ticks = 0;
  timer.SetInterval(10);
  timer.SetOnTimer([&](TTimer&) { ++ticks; });
  timer.SetEnabled(true);
  // Due, and not taken: the loop does not run yet.
  ASSERT_TRUE(Eventually([&] { return timer.TickDue(); }, milliseconds(5000)));
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.TickDue());
  bool timedOut = false;
  RunLoopFor(milliseconds(200), timedOut);
  EXPECT_EQ(ticks, 0);
}

TEST(TimerTest, TickExceptionGoesToTheHandlerAndTicksGoOn) {
  TTimer timer;
  int ticks = 0;
  int failures = 0;
  timer.SetInterval(10);
  timer.SetOnTimer([&](TTimer&) {
    if (++ticks == 1) throw std::runtime_error("tick failed");
    platform::QuitMessageLoop();
  });
  timer.SetEnabled(true);
  platform::RunMessageLoop([&](std::exception_ptr) { ++failures; });
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(failures, 1);
}

// The service's dispatcher may end, and quit the loop, before the main thread has entered it.
// The quit ends that one run and no later one.
TEST(TimerTest, QuitBeforeTheLoopEndsTheNextRunAtOnce) {
  platform::QuitMessageLoop();
  bool timedOut = false;
  RunLoopFor(milliseconds(5000), timedOut);
  EXPECT_FALSE(timedOut) << "the quit before the loop was lost";
  RunLoopFor(milliseconds(100), timedOut);
  EXPECT_TRUE(timedOut) << "the quit also ended a later run";
}

TEST(TimerTest, ArmingFromAnotherThreadTicksOnTheLoopThread) {
  TTimer timer;
  std::thread::id tickThread;
  timer.SetInterval(10);
  timer.SetOnTimer([&](TTimer&) {
    tickThread = std::this_thread::get_id();
    platform::QuitMessageLoop();
  });
  std::thread([&] { timer.SetEnabled(true); }).join();
  bool timedOut = false;
  RunLoopFor(milliseconds(10000), timedOut);
  EXPECT_EQ(tickThread, std::this_thread::get_id());
}

}  // namespace
