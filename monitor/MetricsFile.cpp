#include "monitor/MetricsFile.h"

#include "platform/base/Paths.h"
#include "platform/files/ReplacingFile.h"

namespace monitor {

std::string MetricsTempPath(const std::string& path) { return path + ".tmp"; }

std::string WriteMetricsFile(const std::string& path, const std::string& text) {
  // The folder is opened anew for every write: its path may have been changed since the last.
  std::string folderPath = platform::ExtractFilePath(path);
  platform::WriteFolder folder;
  std::string why;
  if (!folder.Open(folderPath, why)) return "Cannot open the folder " + folderPath + ": " + why;
  std::string name = platform::ExtractFileName(path);
  platform::ReplacingFile file(folder, name, platform::ExtractFileName(MetricsTempPath(path)));
  file.Write(text.data(), text.size());
  std::string failure;
  return file.Replace(failure) ? std::string() : failure;
}

}  // namespace monitor
