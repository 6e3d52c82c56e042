#pragma once
// The path a program is started from, for both platforms' program runners.
#include <string>

#include "platform/base/Paths.h"
#include "platform/program/Program.h"

namespace platform {

// The launch's program, taken from its working folder unless it is absolute or there is none.
inline std::string ResolvedPath(const ProgramLaunch& launch) {
  if (IsAbsolutePath(launch.program) || launch.workingFolder.empty()) return launch.program;
  std::string folder = launch.workingFolder;
  // Windows takes a slash for a backslash; elsewhere both tests are the same.
  if (!folder.ends_with(kPathDelim) && !folder.ends_with('/')) folder += kPathDelim;
  return folder + launch.program;
}

}  // namespace platform
