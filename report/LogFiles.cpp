#include "report/LogFiles.h"

#include <algorithm>

#include "logging/readers/RotatedLogs.h"
#include "platform/base/Paths.h"
#include "platform/files/Files.h"

namespace report {
namespace {

struct Stamped {
  std::string stamp;  // empty: not a rotated name
  std::string path;
};

// The stamp of a rotated name, whatever the base before it; empty for any other name.
std::string StampOf(const std::string& path) {
  std::string name = platform::ExtractFileName(path);
  const std::size_t suffix = RotationSuffixLength();
  return name.size() > suffix ? RotationStamp(name, name.substr(0, name.size() - suffix))
                              : std::string();
}

void SortByStamp(std::vector<Stamped>& files) {
  std::stable_sort(files.begin(), files.end(), [](const Stamped& a, const Stamped& b) {
    // Rotated names first, by their stamp; the others keep their order after them.
    if (a.stamp.empty() || b.stamp.empty()) return !a.stamp.empty() && b.stamp.empty();
    return a.stamp < b.stamp;
  });
}

// Opens file, telling onFailure why it could not be.
bool Open(const std::string& path, platform::SharedReadFile& file, const FileFailure& onFailure) {
  std::string error;
  if (file.Open(path, error)) return true;
  onFailure(path, error);
  return false;
}

bool ReadOne(const std::string& path, const FileHandler& onFile, const FileFailure& onFailure) {
  platform::SharedReadFile file;
  return Open(path, file, onFailure) && onFile(path, file);
}

}  // namespace

std::vector<std::string> LogWithSiblings(const std::string& logPath) {
  std::vector<std::string> paths = RotatedLogFiles(logPath);
  paths.push_back(logPath);
  return paths;
}

bool IsRotatedName(const std::string& path) { return !StampOf(path).empty(); }

std::vector<std::string> InTimeOrder(const std::vector<std::string>& paths) {
  std::vector<Stamped> files;
  for (const std::string& path : paths) files.push_back({StampOf(path), path});
  SortByStamp(files);
  std::vector<std::string> ordered;
  for (const Stamped& file : files) ordered.push_back(file.path);
  return ordered;
}

bool ReadNamedFiles(const std::vector<std::string>& paths, const FirstLineTime& firstLine,
                    const FileHandler& onFile, const FileFailure& onFailure) {
  struct Timed {
    std::optional<Seconds> first;
    std::string path;
  };
  std::vector<Timed> files;
  for (const std::string& path : InTimeOrder(paths)) {
    platform::SharedReadFile file;
    if (!Open(path, file, onFailure)) return false;
    files.push_back({firstLine(file), path});
  }
  std::stable_sort(files.begin(), files.end(), [](const Timed& a, const Timed& b) {
    if (!a.first || !b.first) return a.first.has_value() && !b.first.has_value();
    return *a.first < *b.first;
  });
  for (const Timed& file : files) {
    if (!ReadOne(file.path, onFile, onFailure)) return false;
  }
  return true;
}

bool ReadLogWithSiblings(const std::string& logPath, const FileHandler& onFile,
                         const FileFailure& onFailure) {
  if (IsRotatedName(logPath)) return ReadOne(logPath, onFile, onFailure);
  std::vector<std::string> siblings = RotatedLogFiles(logPath);
  for (const std::string& path : siblings) {
    if (!ReadOne(path, onFile, onFailure)) return false;
  }
  platform::SharedReadFile log;
  std::string logError;
  bool logOpen = log.Open(logPath, logError);
  // Moved aside since the siblings were listed: under its new name, or as it was before the log
  // now open was begun.
  for (const std::string& path : RotatedLogFiles(logPath)) {
    if (std::find(siblings.begin(), siblings.end(), path) != siblings.end()) continue;
    siblings.push_back(path);
    platform::SharedReadFile file;
    if (!Open(path, file, onFailure)) return false;
    if (logOpen && file.Identity() == log.Identity()) continue;
    if (!onFile(path, file)) return false;
  }
  if (logOpen) return onFile(logPath, log);
  // A log that was moved aside, or that could not be created, is no error while its siblings
  // are there.
  if (!siblings.empty() && !platform::FileExists(logPath)) return true;
  onFailure(logPath, logError);
  return false;
}

}  // namespace report
