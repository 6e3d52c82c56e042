#pragma once
// Times as an operator's scripts read them: ISO 8601 local time with the UTC offset.
#include <cstdint>
#include <string>

#include "platform/files/LocalClock.h"

namespace monitor {

// 2026-12-20T16:11:37+01:00; an offset of 0 is +00:00.
std::string IsoLocalTime(const platform::ZonedDateTime& time);

// The local time of a Unix time (whole seconds), in the zone of the process.
std::string IsoLocalTime(std::int64_t unixSeconds);

// A duration for people: "45 s", "2 min 5 s", "1 h 0 min 5 s", "3 d 4 h 0 min 0 s".
std::string DurationText(std::int64_t seconds);

}  // namespace monitor
