#include "service/Configuration.h"

#include "platform/base/Paths.h"

namespace service {

const std::vector<ConfigKey>& ConfigKeys() {
  static const std::vector<ConfigKey> keys = {
      {kPingSection, "IP", false, 0},
      {kPingSection, "INTERVAL", true, kDefaultInterval},
      {kPingSection, "DEBUG", true, 0},
      {kMonitorSection, "DOWNAFTER", true, kDefaultDownAfter},
      {kMonitorSection, "UPAFTER", true, kDefaultUpAfter},
      {kMonitorSection, "ONCHANGE", false, 0},
      {kMonitorSection, "METRICS", false, 0},
  };
  return keys;
}

std::string ConfigPath(const std::string& executablePath) {
  return platform::ExtractFilePath(executablePath) + platform::kPathDelim + "QUELT.ini";
}

std::string MetricsPath(TIniFile& config, const std::string& executablePath) {
  std::string path = config.ReadString(kMonitorSection, "METRICS", "");
  if (path.empty() || platform::IsAbsolutePath(path)) return path;
  return platform::ExtractFilePath(executablePath) + path;
}

}  // namespace service
