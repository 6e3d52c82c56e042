/*
 * Passes Win32's tick count and process id through; ticks wrap after about 49.7 days.
 */
#include <windows.h>
#include "platform/net/TickClock.h"

namespace platform {

std::uint32_t TickCount() { return GetTickCount(); }

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

}  // namespace platform
