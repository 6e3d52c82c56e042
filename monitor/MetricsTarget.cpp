#include "monitor/MetricsTarget.h"

#include <utility>
#include <vector>

#include "logging/readers/RotatedLogs.h"
#include "platform/base/Paths.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/TrustedPaths.h"

namespace monitor {

std::string MetricsTargetProblem(const std::string& path, const std::string& executablePath) {
  if (!path.ends_with(".prom")) return "its name does not end in .prom";
  // Another user's link on the way would have root replace a file where that user chose; a
  // folder that is missing for now may still come.
  platform::WriteFolder folder;
  std::string why;
  bool refused = false;
  if (!folder.Open(platform::ExtractFilePath(path), why, &refused) && refused) return why;
  platform::PathEntry target = platform::EntryAt(path, false);
  if (target.kind == platform::PathEntry::Other) return "it is not a regular file";
  if (target.kind == platform::PathEntry::None) return {};
  std::string logPath = platform::ChangeFileExt(executablePath, ".log");
  std::vector<std::pair<std::string, const char*>> own = {
      {logPath, "it is the service's log"},
      {platform::ExtractFilePath(executablePath) + "QUELT.ini", "it is QUELT.ini"},
      {executablePath, "it is the service's executable"},
  };
  for (std::string& rotated : RotatedLogFiles(logPath))
    own.emplace_back(std::move(rotated), "it is one of the service's rotated logs");
  for (const auto& [name, problem] : own) {
    platform::PathEntry entry = platform::EntryAt(name, true);
    if (entry.kind == platform::PathEntry::Regular && entry.identity == target.identity)
      return problem;
  }
  return {};
}

}  // namespace monitor
