#include "service/Configuration.h"

#include "platform/base/Paths.h"
#include "platform/files/TrustedPaths.h"

namespace service {

const std::vector<ConfigKey>& ConfigKeys() {
  static const std::vector<ConfigKey> keys = {
      {kPingSection, "IP", false, 0},
      {kPingSection, "INTERVAL", true, kDefaultInterval},
      {kPingSection, "DEBUG", true, 0},
      {kPingSection, "TIMEOUT", true, kDefaultTimeout},
      {kPingSection, "FAMILY", false, 0},
      {kMonitorSection, "DOWNAFTER", true, kDefaultDownAfter},
      {kMonitorSection, "UPAFTER", true, kDefaultUpAfter},
      {kMonitorSection, "ONCHANGE", false, 0},
      {kMonitorSection, "METRICS", false, 0},
      {kMonitorSection, "BUCKETS", false, 0},
  };
  return keys;
}

platform::AddressFamily ReadFamily(TIniFile& config) {
  platform::AddressFamily family = platform::AddressFamily::V4;
  platform::ParseAddressFamily(config.ReadString(kPingSection, "FAMILY", "4"), family);
  return family;
}

std::string ConfigPath(const std::string& executablePath) {
  return platform::ExtractFilePath(executablePath) + platform::kPathDelim + "QUELT.ini";
}

std::string MetricsPath(TIniFile& config, const std::string& executablePath) {
  std::string path = config.ReadString(kMonitorSection, "METRICS", "");
  if (path.empty() || platform::IsAbsolutePath(path)) return path;
  return platform::ExtractFilePath(executablePath) + path;
}

std::string IntervalText(std::uint32_t ms) {
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000) {
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

std::string ChangeableByOthers(const std::string& executablePath) {
  std::string config = ConfigPath(executablePath);
  std::string problem = platform::ChangeableByOthers(config);
  if (!problem.empty()) return "QUELT.ini could be changed by another user than root: " + problem;
  TIniFile ini(config);
  std::string program = ini.ReadString(kMonitorSection, "ONCHANGE", "");
  if (program.empty() || !ini.SectionExists(kMonitorSection)) return {};
  // Taken from the executable's folder as the change command takes it.
  if (!platform::IsAbsolutePath(program))
    program = platform::ExtractFilePath(executablePath) + program;
  problem = platform::ChangeableByOthers(program);
  if (problem.empty()) return {};
  return "the change command " + program +
         " could be changed by another user than root: " + problem;
}

}  // namespace service
