#pragma once
// Which files a report reads, in time order, and their lines.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logging/RotatedLogs.h"

namespace report {

// The rotated siblings of a log in its folder, oldest first, then the log itself.
std::vector<std::string> LogWithSiblings(const std::string& logPath);

// Files named by the user in time order: rotated names by their stamp, then the others as given.
std::vector<std::string> InTimeOrder(const std::vector<std::string>& paths);

// Hands on every line of a file without its line end (LF, and a CR before it), with its number
// from 1; the last one also when it has no line end. A line longer than kLongestLine, which the
// service never writes, is handed on empty, so that memory stays flat whatever a file holds.
// False, with the system's reason, when the file cannot be opened or read.
inline constexpr std::size_t kLongestLine = 4096;
using LineEvent = std::function<void(std::string_view line, std::size_t number)>;
bool ReadLines(const std::string& path, const LineEvent& onLine, std::string& error);

}  // namespace report
