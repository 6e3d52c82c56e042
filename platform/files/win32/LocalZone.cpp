/*
 * Computes how far local time is from UTC at a given instant, by letting Windows convert the
 * instant and measuring the difference.
 */
#include "platform/files/LocalZone.h"

#include <windows.h>

namespace platform {
namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kFrom1601To1970 = 11644473600;  // seconds

std::int64_t SecondsOf(const SYSTEMTIME& time) {
  FILETIME file;
  if (!SystemTimeToFileTime(&time, &file)) return 0;
  ULARGE_INTEGER ticks;
  ticks.LowPart = file.dwLowDateTime;
  ticks.HighPart = file.dwHighDateTime;
  // FILETIME counts 100-nanosecond ticks from 1601, so the shift by kFrom1601To1970 comes after
  // the division to seconds.
  return static_cast<std::int64_t>(ticks.QuadPart) / kTicksPerSecond - kFrom1601To1970;
}

}  // namespace

int LocalUtcOffset(std::int64_t instant) {
  ULARGE_INTEGER ticks;
  ticks.QuadPart = static_cast<ULONGLONG>((instant + kFrom1601To1970) * kTicksPerSecond);
  FILETIME file{ticks.LowPart, ticks.HighPart};
  SYSTEMTIME universal, local;
  // No zone named: the system's own, with the rules of the instant's year.
  if (!FileTimeToSystemTime(&file, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return 0;
  }
  // The local clock reading is measured as if it were UTC: one hour ahead, instant 0 reads 01:00,
  // giving 3600.
  return static_cast<int>(SecondsOf(local) - instant);
}

}  // namespace platform
