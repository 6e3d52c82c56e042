#pragma once
// The waitable timers behind TTimer, for the main thread's message loop to wait on.
#include <windows.h>

#include <vector>

class TTimer;

namespace platform::win32 {

struct TimerWait {
  HANDLE handle;
  TTimer* owner;
};

// The process's timers as they are now; the loop takes this before each wait.
std::vector<TimerWait> TimerWaits();

}  // namespace platform::win32
