#include "logging/writer/Rotation.h"

#include "logging/writer/Timestamp.h"
#include "platform/files/Files.h"

void MoveAside(const std::string& logPath, const platform::LocalDateTime& at) {
  platform::RenameNoReplace(logPath, RotatedLogName(logPath, at));
}
