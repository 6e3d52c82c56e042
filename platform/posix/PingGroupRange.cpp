/*
 * Tells whether a group lies in the range read from a file, both ends included; an unreadable
 * range means no.
 */
#include "platform/posix/PingGroupRange.h"

#include <fstream>

namespace platform::posix {

bool PingSocketsAllowedFor(gid_t group, const char* path) {
  std::ifstream file(path);
  long long low = 0, high = -1;
  if (!(file >> low >> high)) return false;
  return low <= static_cast<long long>(group) && static_cast<long long>(group) <= high;
}

}  // namespace platform::posix
