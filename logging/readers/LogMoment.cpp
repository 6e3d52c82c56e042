#include "logging/readers/LogMoment.h"

#include <cstdint>

#include "logging/writer/Rotation.h"
#include "platform/files/Files.h"

void TakeLogForAMoment(const std::string& logPath) {
  if (logPath.empty()) return;
  std::int64_t size = -1;
  platform::File log = platform::OpenShareNone(logPath, &size);
  if (!log.IsOpen()) return;
  log.Close();
  if (size >= kRotationSize) MoveAside(logPath, platform::NowLocal());
}
