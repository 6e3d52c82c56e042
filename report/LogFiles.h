#pragma once
// Which files a report reads, in time order, and their lines.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/SharedRead.h"
#include "report/LocalTime.h"

namespace report {

// The rotated siblings of a log in its folder, oldest first, then the log itself.
std::vector<std::string> LogWithSiblings(const std::string& logPath);

// Files named by the user in time order: rotated names by their stamp, then the others as given.
std::vector<std::string> InTimeOrder(const std::vector<std::string>& paths);

// True for a name the writer gives a log it moved aside (<name>_YYMMDD_HHNNSS.log).
bool IsRotatedName(const std::string& path);

// Each file to read, opened; the handler reads it and says whether to go on.
using FileHandler = std::function<bool(const std::string& path, platform::SharedReadFile& file)>;
// A file that cannot be opened: its path and the system's reason.
using FileFailure = std::function<void(const std::string& path, const std::string& error)>;

// The time of a file's first line that can be read; none without one.
using FirstLineTime = std::function<std::optional<Seconds>(platform::SharedReadFile& file)>;

// Reads the files named, in time order: by the time of their first line, whatever their names
// say; those without a line that can be read after them in the order of InTimeOrder. False after
// a file that cannot be opened.
bool ReadNamedFiles(const std::vector<std::string>& paths, const FirstLineTime& firstLine,
                    const FileHandler& onFile, const FileFailure& onFailure);

// Reads a live log whole with its rotated siblings, oldest first, also when the writer moves the
// log aside meanwhile: the log is opened before its siblings are looked for again, and a sibling
// that appeared since is read before it unless it is the log itself under its new name. A
// rotated log is read alone, as it is. False after a file that cannot be opened.
bool ReadLogWithSiblings(const std::string& logPath, const FileHandler& onFile,
                         const FileFailure& onFailure);

// Hands on every line of an open file without its line end (LF, and a CR before it), with its
// number from 1; the last one also when it has no line end. A line longer than kLongestLine,
// which the service never writes, is handed on empty, so that memory stays flat whatever a file
// holds. False, with the system's reason, when the file cannot be read.
inline constexpr std::size_t kLongestLine = 4096;
using LineEvent = std::function<void(std::string_view line, std::size_t number)>;
bool ReadLines(platform::SharedReadFile& file, const LineEvent& onLine, std::string& error);
// The same for the file at path.
bool ReadLines(const std::string& path, const LineEvent& onLine, std::string& error);

}  // namespace report
