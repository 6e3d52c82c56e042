#pragma once
// The local time zone's rules, as the platform knows them (the TZ database through the C library
// on Linux, the system's time zone on Windows).
#include <cstdint>

namespace platform {

// The offset of local time from UTC in seconds at an instant (seconds since 1970-01-01 UTC),
// daylight saving time included: 3600 for a winter's day in Prague, 7200 for a summer's day.
int LocalUtcOffset(std::int64_t instant);

}  // namespace platform
