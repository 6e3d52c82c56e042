#pragma once
// The clock and the process identity that the echo request carries.
#include <cstdint>

namespace platform {

// Milliseconds since system start, wrapping after about 49.7 days (GetTickCount).
std::uint32_t TickCount();

// The process id (GetCurrentProcessId / getpid).
std::uint32_t CurrentProcessId();

}  // namespace platform
