#pragma once
// The hidden windows that carry the system timers of TTimer.
#include <windows.h>

class TTimer;

namespace platform::win32 {

// The timer whose tick a message is, or nullptr when it is no tick of ours.
TTimer* TimerOfMessage(const MSG& message);

}  // namespace platform::win32
