#include "platform/install/posix/PingGroupRange.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/posix/WholeFile.h"

namespace platform::posix {

bool PingSocketsAllowedFor(gid_t group, const char* path) {
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return false;
  // Two decimal numbers, the lowest and the highest group allowed.
  const char* at = text->c_str();
  char* end = nullptr;
  long long low = std::strtoll(at, &end, 10);
  if (end == at) return false;
  at = end;
  long long high = std::strtoll(at, &end, 10);
  if (end == at) return false;
  return low <= static_cast<long long>(group) && static_cast<long long>(group) <= high;
}

}  // namespace platform::posix
