#pragma once
// The tail of the log for a viewer: the lines after the maxLines-th CR from the end.
#include <cstdint>
#include <string>

#include "platform/files/Files.h"

// Reads the tail of a log that the caller holds open, size bytes long: the last maxLines - 1
// lines (or the whole of a shorter log, without its final CR LF), as a viewer shows them
// (ShownText: NUL runs end a line, very long lines are cut). Returns the log's size, or 0 when
// nothing was read, and then leaves text as it was.
std::int32_t ReadLogTail(platform::File& log, std::int64_t size, std::int32_t maxLines,
                         std::string& text);
