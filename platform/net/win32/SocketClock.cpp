#include <windows.h>
#include "platform/net/SocketClock.h"

namespace platform {

// Winsock 1.1 stamps no arrivals: the closest there is, the high-resolution counter read as
// soon as the wait sees a datagram, also times the sends.
SocketClock::time_point SocketClock::now() {
  static const long long frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  // Whole seconds and the rest apart, so that the product cannot overflow.
  long long seconds = count.QuadPart / frequency, rest = count.QuadPart % frequency;
  return SocketClock::time_point(std::chrono::seconds(seconds) +
                                 std::chrono::nanoseconds(rest * 1000000000LL / frequency));
}

}  // namespace platform
