#include "report/LogFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "logging/RotatedLogs.h"
#include "platform/base/Paths.h"

namespace report {
namespace {

struct Stamped {
  std::string stamp;  // empty: not a rotated name
  std::string path;
};

void SortByStamp(std::vector<Stamped>& files) {
  std::stable_sort(files.begin(), files.end(), [](const Stamped& a, const Stamped& b) {
    // Rotated names first, by their stamp; the others keep their order after them.
    if (a.stamp.empty() || b.stamp.empty()) return !a.stamp.empty() && b.stamp.empty();
    return a.stamp < b.stamp;
  });
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::vector<std::string> LogWithSiblings(const std::string& logPath) {
  std::vector<std::string> paths = RotatedLogFiles(logPath);
  paths.push_back(logPath);
  return paths;
}

std::vector<std::string> InTimeOrder(const std::vector<std::string>& paths) {
  std::vector<Stamped> files;
  for (const std::string& path : paths) {
    std::string name = platform::ExtractFileName(path);
    // The base is whatever comes before a stamp-shaped end.
    const std::size_t suffix = RotationSuffixLength();
    std::string stamp = name.size() > suffix
                            ? RotationStamp(name, name.substr(0, name.size() - suffix))
                            : std::string();
    files.push_back({stamp, path});
  }
  SortByStamp(files);
  std::vector<std::string> ordered;
  for (const Stamped& file : files) ordered.push_back(file.path);
  return ordered;
}

bool ReadLines(const std::string& path, const LineEvent& onLine, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  std::setvbuf(file.get(), nullptr, _IONBF, 0);  // we read in blocks of our own
  std::vector<char> buffer(256 * 1024);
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
    std::size_t got = std::fread(buffer.data() + held, 1, buffer.size() - held, file.get());
    if (got == 0) {
      if (std::ferror(file.get())) {
        error = std::strerror(errno);
        return false;
      }
      break;
    }
    const char* data = buffer.data();
    std::size_t end = held + got, start = 0;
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

}  // namespace report
