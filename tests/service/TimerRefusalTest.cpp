// A system that refuses a timer: arming raises "Not enough timers available" (Linux: no
// descriptor left for the timerfd).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/Exception.h"
#include "platform/Timer.h"

TEST(TimerRefusalTest, RefusedTimerRaisesOutOfResources) {
  TTimer timer;
  timer.SetInterval(1000);
  timer.SetOnTimer([](TTimer&) {});
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  int next = dup(0);
  ASSERT_GE(next, 0);
  close(next);
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(next);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  try {
    timer.SetEnabled(true);
    ADD_FAILURE() << "arming succeeded without a descriptor";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  }
  setrlimit(RLIMIT_NOFILE, &saved);
  // The property keeps its value; re-arming once the system allows it works.
  EXPECT_TRUE(timer.Enabled());
  timer.SetInterval(2000);
}
