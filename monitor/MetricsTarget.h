#pragma once
// Which names METRICS may replace: a file of its own only, never one the service lives by.
#include <string>

namespace monitor {

// Why the service whose executable is executablePath must not write its metrics file at path (a
// full path), in words that follow "The metrics file <path> is not written: "; empty when it may.
// The name must end in .prom (the only names the textfile collectors read), must be no name of
// the service's log, its rotated logs, QUELT.ini or the executable (as files: a hard link or
// another spelling of one is the same file), and what is there already must be a regular file
// (no link, folder, device or FIFO). Its folder must not be reached through a symbolic link that
// another user may have placed (WriteFolder).
std::string MetricsTargetProblem(const std::string& path, const std::string& executablePath);

}  // namespace monitor
