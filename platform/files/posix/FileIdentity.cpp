#include "platform/files/FileIdentity.h"

#include <sys/stat.h>

namespace platform {

PathEntry EntryAt(const std::string& path, bool followLinks) {
  struct stat info;
  int result = followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
  if (result != 0) return {};
  if (!S_ISREG(info.st_mode)) return {PathEntry::Other, {}};
  return {PathEntry::Regular,
          {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}};
}

}  // namespace platform
