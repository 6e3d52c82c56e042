/*
 * Takes the offset from the C library's conversion; an instant it cannot convert gives 0.
 */
#include "platform/files/LocalZone.h"

#include <ctime>

namespace platform {

int LocalUtcOffset(std::int64_t instant) {
  time_t at = static_cast<time_t>(instant);
  tm local{};
  if (localtime_r(&at, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace platform
