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
  std::exception_ptr error;
  try {
    timer.SetEnabled(true);
  } catch (...) {
    error = std::current_exception();
  }
  // The sanitizers' run time needs descriptors too: look at the failure once they are back.
  setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(error) << "arming succeeded without a descriptor";
  try {
    std::rethrow_exception(error);
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  } catch (...) {
    ADD_FAILURE() << "not EOutOfResources";
  }
  // The property keeps its value; re-arming once the system allows it works.
  EXPECT_TRUE(timer.Enabled());
  timer.SetInterval(2000);
}
