#pragma once
// The clock of the socket layer's times: when a datagram arrived, as closely as the system tells
// it, and when a send began. Linux: the real-time clock, on which the kernel stamps arrivals;
// Windows: the high-resolution performance counter. Only differences of its times mean anything.
#include <chrono>

namespace platform {

struct SocketClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<SocketClock>;
  static constexpr bool is_steady = false;  // Linux: the real-time clock may be set
  static time_point now();
};

}  // namespace platform
