#pragma once
// The message loop of a timer test, bounded in time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <exception>

#include "platform/timer/Timer.h"

// Runs the loop until a handler quits it; a guard timer ends a loop that would hang.
inline void RunLoopFor(std::chrono::milliseconds limit, bool& timedOut) {
  TTimer guard;
  guard.SetInterval(static_cast<std::uint32_t>(limit.count()));
  guard.SetOnTimer([&](TTimer&) {
    timedOut = true;
    platform::QuitMessageLoop();
  });
  guard.SetEnabled(true);
  platform::RunMessageLoop([](std::exception_ptr) { FAIL() << "unexpected tick exception"; });
}
