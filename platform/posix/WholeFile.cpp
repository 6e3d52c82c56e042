#include "platform/posix/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::posix {

bool ReadWholeFile(const char* path, std::string& contents) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  contents.clear();
  char block[4096];
  bool ok = true;
  for (;;) {
    ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    contents.append(block, static_cast<std::size_t>(got));
  }
  close(fd);
  return ok;
}

}  // namespace platform::posix
