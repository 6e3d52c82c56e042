#pragma once
// Files found by name without opening them: an open while the writer holds the log could cost
// it its line.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The names of the regular files in a folder (links followed), in no order; the folder's path
// ends with its delimiter, or is empty for the current folder. None when it cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);

// The size of the regular file at path; false when there is none or it cannot be asked for. A
// link at the path (a symbolic link, on Windows any reparse point) is no regular file.
bool FileSizeOf(const std::string& path, std::uint64_t& size);

}  // namespace platform
