// A 6 MiB tmpfs, mounted in a mount namespace of this test process alone, so that nobody else
// sees it and it is gone with the process whatever happens.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tests/logging/SmallDisk.h"

SmallDisk::SmallDisk() {
  if (geteuid() != 0) {
    missing_ = "mounting a file system needs root";
    return;
  }
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    missing_ = std::string("no mount namespace of our own: ") + std::strerror(errno);
    return;
  }
  std::string point =
      std::filesystem::temp_directory_path() / ("qp-small-disk-" + std::to_string(getpid()));
  std::filesystem::create_directories(point);
  if (mount("qp-small-disk", point.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=6m,mode=0755") !=
      0) {
    missing_ = std::string("no tmpfs: ") + std::strerror(errno);
    std::filesystem::remove(point);
    return;
  }
  mountPoint_ = point;
  folder_ = point + "/";
}

SmallDisk::~SmallDisk() {
  if (mountPoint_.empty()) return;
  umount2(mountPoint_.c_str(), MNT_DETACH);
  std::error_code ignored;
  std::filesystem::remove(mountPoint_, ignored);
}
