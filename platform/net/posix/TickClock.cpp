/*
 * Takes milliseconds from the monotonic clock, which setting the system time does not move, and
 * the process id from getpid.
 */
#include <time.h>
#include <unistd.h>
#include "platform/net/TickClock.h"

namespace platform {

std::uint32_t TickCount() {
  timespec now{};
  // 2 s and 345678901 ns give 2345.
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Truncating to 32 bits wraps as GetTickCount does.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(getpid()); }

}  // namespace platform
