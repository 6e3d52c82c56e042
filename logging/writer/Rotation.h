#pragma once
// Moving a full log aside: what the writer does when it releases the log, and what a reader that
// takes the log for a moment does as well.
#include <cstdint>
#include <string>

#include "platform/files/LocalClock.h"

// A log released at this size or more is moved aside.
inline constexpr std::int64_t kRotationSize = 5000000;

// Renames the log to RotatedLogName of that moment. A file of that name already there leaves the
// log in place: the next release tries again under its own moment.
void MoveAside(const std::string& logPath, const platform::LocalDateTime& at);
