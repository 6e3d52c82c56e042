#include "platform/files/SharedRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/posix/UniqueFd.h"

namespace platform {

bool SharedReadFile::Open(const std::string& path, std::string& error, Links links) {
  Close();
  // O_NONBLOCK keeps a FIFO without a writer from holding up the open.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
  posix::UniqueFd fd(open(path.c_str(), flags));
  if (!fd) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info;
  if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return false;
  }
  handle_.Reset(fd.Release());
  identity_ = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  return true;
}

bool SharedReadFile::Seek(std::uint64_t position) {
  auto to = static_cast<off_t>(position);
  return IsOpen() && lseek(static_cast<int>(handle_.Get()), to, SEEK_SET) == to;
}

std::int64_t SharedReadFile::Read(void* buffer, std::size_t count, std::string& error) {
  for (;;) {
    ssize_t n = read(static_cast<int>(handle_.Get()), buffer, count);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    error = std::strerror(errno);
    return -1;
  }
}

}  // namespace platform
