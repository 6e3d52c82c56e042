#pragma once
// The metrics file, replaced whole at every write so that a collector never reads half of it.
#include <string>

namespace monitor {

// The temporary name beside the file: its name with ".tmp" appended, which no textfile
// collector reads (they take only names ending in .prom).
std::string MetricsTempPath(const std::string& path);

// Writes text to the temporary name and renames it over path, in the folder as it is opened for
// this write (never through a symbolic link that another user may have placed, WriteFolder). On
// failure nothing is left at the temporary name, path keeps its old contents, and the result is the
// failure's text (the system's text for the error); empty on success.
std::string WriteMetricsFile(const std::string& path, const std::string& text);

}  // namespace monitor
