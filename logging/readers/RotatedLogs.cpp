#include "logging/readers/RotatedLogs.h"

#include <algorithm>
#include <utility>

#include "logging/writer/Timestamp.h"
#include "platform/base/Paths.h"
#include "platform/files/FileNames.h"

namespace {

// The writer's own suffix for a moment of all zeros: each 0 there stands for a digit.
const std::string& SuffixPattern() {
  static const std::string pattern = RotatedLogName("", platform::LocalDateTime{});
  return pattern;
}

}  // namespace

std::size_t RotationSuffixLength() { return SuffixPattern().size(); }

std::string RotationStamp(const std::string& fileName, const std::string& stem) {
  const std::string& pattern = SuffixPattern();
  if (fileName.size() != stem.size() + pattern.size() ||
      fileName.compare(0, stem.size(), stem) != 0) {
    return {};
  }
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = fileName[stem.size() + i];
    if (pattern[i] == '0' ? c < '0' || c > '9' : c != pattern[i]) return {};
  }
  // Between the leading '_' and the extension.
  return fileName.substr(stem.size() + 1, pattern.size() - 1 - 4);
}

std::vector<std::string> RotatedLogFiles(const std::string& logPath) {
  const std::string folder = platform::ExtractFilePath(logPath);
  const std::string stem = platform::ChangeFileExt(platform::ExtractFileName(logPath), "");
  std::vector<std::pair<std::string, std::string>> found;  // stamp, path
  for (std::string& name : platform::FileNamesIn(folder)) {
    std::string stamp = RotationStamp(name, stem);
    if (!stamp.empty()) found.emplace_back(std::move(stamp), folder + name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& [stamp, path] : found) paths.push_back(std::move(path));
  return paths;
}
