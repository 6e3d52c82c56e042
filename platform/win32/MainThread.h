#pragma once
// The main thread of a Windows process: the one whose message loop takes the timer ticks.

namespace platform::win32 {

// On the main thread: gives it its message queue and remembers it, so that a quit can be posted
// to it before its loop runs.
void MakeMainThreadQueue();

}  // namespace platform::win32
