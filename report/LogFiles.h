#pragma once
// Which files a report reads, in time order, and their lines.
#include <cstddef>
#include <cstdint>
#include <cstring>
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
// number from 1, to onLine(std::string_view line, std::size_t number); the last one also when it
// has no line end. A line longer than kLongestLine, which the service never writes, is handed on
// empty, so that memory stays flat whatever a file holds. False, with the system's reason, when
// the file cannot be read. A template, so that the handler of every line is a direct call.
inline constexpr std::size_t kLongestLine = 4096;
inline constexpr std::size_t kLineBlock = 256 * 1024;  // the bytes read at once
// Each block is split in place; only the start of a line cut at its end is carried over.
template <typename OnLine>
bool ReadLines(platform::SharedReadFile& file, OnLine&& onLine, std::string& error) {
  std::vector<char> buffer(kLineBlock);
  std::size_t held = 0;  // the start of a line carried over from the last block
  bool tooLong = false;  // inside a line longer than kLongestLine
  std::size_t number = 0;
  auto deliver = [&](const char* begin, std::size_t length) {
    if (length > 0 && begin[length - 1] == '\r') --length;
    ++number;
    onLine(tooLong || length > kLongestLine ? std::string_view() : std::string_view(begin, length),
           number);
    tooLong = false;
  };
  for (;;) {
    std::int64_t got = file.Read(buffer.data() + held, buffer.size() - held, error);
    if (got < 0) return false;
    if (got == 0) break;
    const char* data = buffer.data();
    std::size_t end = held + static_cast<std::size_t>(got), start = 0;
    while (const void* found = std::memchr(data + start, '\n', end - start)) {
      std::size_t at = static_cast<const char*>(found) - data;
      deliver(data + start, at - start);
      start = at + 1;
    }
    held = end - start;
    if (held > kLongestLine) {
      tooLong = true;
      held = 0;
    } else {
      std::memmove(buffer.data(), data + start, held);
    }
  }
  if (held > 0 || tooLong) deliver(buffer.data(), held);
  return true;
}

// The same for the file at path.
template <typename OnLine>
bool ReadLines(const std::string& path, OnLine&& onLine, std::string& error) {
  platform::SharedReadFile file;
  return file.Open(path, error) && ReadLines(file, onLine, error);
}

}  // namespace report
