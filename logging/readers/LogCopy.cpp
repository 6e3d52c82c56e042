#include "logging/readers/LogCopy.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/common/RandomLetters.h"

namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;
// Names tried beside the copy's own when that is taken, each with a random suffix.
constexpr int kCopyNameTries = 16;

// In a shared temporary folder the copy's name may be taken by anybody's file, or by a link
// planted to have our copy written through it: nothing there is ever opened, and the copy goes to
// a name nobody has taken.
platform::File CreateCopy(const platform::File& log, const std::string& name, std::string& path) {
  platform::File copy = platform::CreateNewFileFor(path, log);
  // Without a copy name the path is the temporary folder itself, which no suffix mends.
  if (copy.IsOpen() || name.empty()) return copy;
  std::string stem = path.substr(0, path.size() - std::string(".txt").size());
  for (int i = 0; i < kCopyNameTries && !copy.IsOpen(); ++i) {
    std::string candidate = stem + "-" + platform::RandomLetters(8) + ".txt";
    copy = platform::CreateNewFileFor(candidate, log);
    if (copy.IsOpen()) path = candidate;
  }
  return copy;
}

}  // namespace

std::string CopyLog(const std::string& logPath, const std::string& folder, const std::string& name,
                    MadeCopy& copy) {
  if (!platform::FileExists(logPath)) return std::string();
  const std::string path = folder + name;
  std::int64_t size = 0;
  platform::File log = platform::OpenReadShareNone(logPath, &size);
  if (!log.IsOpen()) throw EFOpenError("Cannot open file " + logPath);
  copy.Remove();  // the older copy, which the new one replaces
  std::string made = path;
  platform::File out = CreateCopy(log, name, made);
  if (!out.IsOpen()) throw EFCreateError("Cannot create file " + path);
  copy.path = made;
  copy.identity = platform::IdentityOf(out);
  std::vector<char> block(kCopyBlock);
  for (std::int64_t left = size; left > 0;) {
    std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyBlock));
    if (log.Read(block.data(), count) != count) throw EReadError("Stream read error");
    if (out.Write(block.data(), count) != count) throw EWriteError("Stream write error");
    left -= static_cast<std::int64_t>(count);
  }
  return made;
}
