#include "monitor/MetricsFile.h"

#include "platform/files/ReplacingFile.h"

namespace monitor {

std::string MetricsTempPath(const std::string& path) { return path + ".tmp"; }

std::string WriteMetricsFile(const std::string& path, const std::string& text) {
  platform::ReplacingFile file(path, MetricsTempPath(path));
  file.Write(text.data(), text.size());
  return file.Replace();
}

}  // namespace monitor
