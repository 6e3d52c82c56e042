#pragma once
// The floor of one logged line: the system calls that the log's rules ask of every line (open
// with create and without following a link, the lock for no sharing, size and type, write, close)
// with no code of ours around them. For the line benchmark and for the tick's floor alike.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

// What write returned, or -1 where the line was not written.
inline ssize_t WriteLineFloor(const char* path, const char* line, std::size_t length) {
  int fd = open(path, O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  ssize_t written = -1;
  struct statx info;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &info) == 0 && S_ISREG(info.stx_mode)) {
    written = write(fd, line, length);
  }
  close(fd);
  return written;
}
