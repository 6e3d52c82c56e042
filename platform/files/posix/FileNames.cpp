#include "platform/files/FileNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/base/posix/UniqueDir.h"

namespace platform {

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  posix::UniqueDir entries(opendir(folder.empty() ? "." : folder.c_str()));
  if (!entries) return names;
  while (const dirent* entry = readdir(entries.Get())) {
    struct stat info;
    // The type of the file a link leads to.
    if (fstatat(dirfd(entries.Get()), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
      names.emplace_back(entry->d_name);
  }
  return names;
}

bool FileSizeOf(const std::string& path, std::uint64_t& size) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

}  // namespace platform
