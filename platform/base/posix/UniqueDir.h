#pragma once
// The one owner of an open folder listing (opendir's DIR).
#include <dirent.h>

#include <cerrno>

#include "platform/base/UniqueOwner.h"

namespace platform::posix {

struct DirTraits {
  using Handle = DIR*;
  static constexpr DIR* Empty() { return nullptr; }
  static constexpr bool Held(DIR* folder) { return folder != nullptr; }
  static void Close(DIR* folder) {
    int error = errno;
    closedir(folder);
    errno = error;
  }
};
using UniqueDir = UniqueOwner<DirTraits>;

}  // namespace platform::posix
