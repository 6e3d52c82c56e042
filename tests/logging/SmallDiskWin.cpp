// Under Wine the drive comes from outside: tests/win/full-disk.sh mounts a small tmpfs in a mount
// namespace of its own, gives it a drive letter and names it in QP_SMALL_DISK.
#include <cstdlib>

#include "tests/logging/SmallDisk.h"

SmallDisk::SmallDisk() {
  const char* drive = std::getenv("QP_SMALL_DISK");
  if (drive != nullptr && *drive != '\0') {
    folder_ = drive;
    if (folder_.back() != '\\') folder_ += '\\';
  } else {
    missing_ = "no small drive (tests/win/full-disk.sh names one in QP_SMALL_DISK)";
  }
}

SmallDisk::~SmallDisk() = default;
