// A system that refuses a timer: arming raises "Not enough timers available" (Linux: no
// descriptor left for the timerfd).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/base/Exception.h"
#include "platform/timer/Timer.h"
#include "tests/platform/RunLoop.h"

// Arms the timer while no descriptor is left. The sanitizers' type checks cannot read the
// process's memory map meanwhile and would report the thrown exception's type as invalid, so
// they are off for this stretch only.
#if defined(__GNUC__)
__attribute__((no_sanitize("vptr")))
#endif
static std::exception_ptr
ArmWithoutDescriptors(TTimer& timer, rlim_t limit) {
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  rlimit none = saved;
  none.rlim_cur = limit;
  if (setrlimit(RLIMIT_NOFILE, &none) != 0) return nullptr;
  std::exception_ptr error;
  try {
    timer.SetEnabled(true);
  } catch (...) {
    error = std::current_exception();
  }
  setrlimit(RLIMIT_NOFILE, &saved);
  return error;
}

TEST(TimerRefusalTest, RefusedTimerRaisesOutOfResources) {
  TTimer timer;
  int ticks = 0;
  timer.SetInterval(1000);
  timer.SetOnTimer([&](TTimer&) {
    ++ticks;
    platform::QuitMessageLoop();
  });
  int next = dup(0);
  ASSERT_GE(next, 0);
  close(next);
  std::exception_ptr error = ArmWithoutDescriptors(timer, static_cast<rlim_t>(next));
  ASSERT_TRUE(error) << "arming succeeded without a descriptor";
  try {
    std::rethrow_exception(error);
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  } catch (...) {
    ADD_FAILURE() << "not EOutOfResources";
  }
  // The property keeps its value, and no tick comes from the timer that was refused; re-arming
  // once the system allows it gives ticks again.
  EXPECT_TRUE(timer.Enabled());
  bool timedOut = false;
  RunLoopFor(std::chrono::milliseconds(1500), timedOut);
  EXPECT_TRUE(timedOut);
  EXPECT_EQ(ticks, 0);
  timer.SetInterval(10);
  timedOut = false;
  RunLoopFor(std::chrono::milliseconds(10000), timedOut);
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(ticks, 1);
}
