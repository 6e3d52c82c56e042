#pragma once
// A wait for what other threads or processes do, ending at a deadline rather than hanging a test.
#include <chrono>
#include <functional>
#include <thread>

// Whether done came true within timeout, looked at every 20 ms.
inline bool Eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
