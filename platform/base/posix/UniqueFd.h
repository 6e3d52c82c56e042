#pragma once
// The one owner of a POSIX file descriptor: closes it when it goes, unless it was handed on.
#include <unistd.h>

#include <cerrno>

#include "platform/base/UniqueOwner.h"

namespace platform::posix {

struct FdTraits {
  using Handle = int;
  static constexpr int Empty() { return -1; }
  static constexpr bool Held(int fd) { return fd >= 0; }
  static void Close(int fd) {
    int error = errno;
    ::close(fd);
    errno = error;
  }
};

class UniqueFd : public UniqueOwner<FdTraits> {
 public:
  using UniqueOwner::UniqueOwner;
  // Closes it now, for callers that care whether the close went through (written data); 0 or
  // errno's value.
  int Close() {
    int fd = Release();
    return fd < 0 || ::close(fd) == 0 ? 0 : errno;
  }
};

}  // namespace platform::posix
