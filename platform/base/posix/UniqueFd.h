#pragma once
// The one owner of a POSIX file descriptor: closes it when it goes, unless it was handed on.
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform::posix {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Hands the descriptor on; this one then owns nothing.
  int Release() { return std::exchange(fd_, -1); }
  // Closes the one held, keeping errno as it was, so that a failure path can close first and
  // report the error that made it fail.
  void Reset(int fd = -1) {
    if (fd_ >= 0) {
      int error = errno;
      ::close(fd_);
      errno = error;
    }
    fd_ = fd;
  }
  // Closes it now, for callers that care whether the close went through (written data); 0 or
  // errno's value.
  int Close() {
    int fd = Release();
    return fd < 0 || ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

}  // namespace platform::posix
