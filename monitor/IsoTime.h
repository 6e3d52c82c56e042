#pragma once
// Times as an operator's scripts read them: ISO 8601 local time with the UTC offset.
#include <cstdint>
#include <string>

namespace monitor {

// The time of a Unix time (whole seconds) at an offset from UTC (seconds east):
// 2026-12-20T16:11:37+01:00 for 15:11:37 UTC at 3600; an offset of 0 is +00:00.
std::string IsoTime(std::int64_t unixSeconds, int utcOffsetSeconds);

// The same in the local time zone of the process, with its offset at that time.
std::string IsoLocalTime(std::int64_t unixSeconds);

}  // namespace monitor
