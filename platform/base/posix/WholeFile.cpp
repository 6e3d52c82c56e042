/*
 * Reads a regular file into a string through one descriptor: type and size are checked on the open
 * file, not on the path, and the UniqueFd closes it on every way out.
 */
#include "platform/base/posix/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/base/posix/UniqueFd.h"

namespace platform::posix {

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxSize) {
  UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  // This only refuses early: /proc files report size 0, so the loop counts for itself.
  if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uintmax_t>(info.st_size) > maxSize) {
    return std::nullopt;
  }
  std::string contents;
  char chunk[8192];
  for (;;) {
    ssize_t got = read(file.Get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return contents;
    // A file that grows while it is read is held to the same limit.
    if (static_cast<std::size_t>(got) > maxSize - contents.size()) return std::nullopt;
    // contents never outgrows maxSize, so the subtraction above cannot wrap.
    contents.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace platform::posix
