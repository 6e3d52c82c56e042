// The copy of the log in the temporary folder, for the shell's editor.
#include <vector>

#include "logging/CustomLogger.h"
#include "platform/files/common/RandomLetters.h"
#include "platform/ui/ShellOpen.h"

namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;
// Names tried beside the copy's own when that is taken, each with a random suffix.
constexpr int kCopyNameTries = 16;

}  // namespace

std::string TCustomLogger::CopyPath() const { return platform::TempFolder() + CopyFileName; }

std::string TCustomLogger::MakeCopy() {
  Hold held(guard_);
  return MakeCopyLocked();
}

std::string TCustomLogger::MakeCopyLocked() {
  if (!platform::FileExists(LogFileName)) return std::string();
  std::string path = CopyPath();
  // Both files are released on every way out, the errors' too.
  std::int64_t size = 0;
  platform::File log = platform::OpenReadShareNone(LogFileName, &size);
  if (!log.IsOpen()) throw EFOpenError("Cannot open file " + LogFileName);
  RemoveCopy();  // the older copy, which the new one replaces
  std::string name = path;
  platform::File copy = CreateCopy(log, name);
  if (!copy.IsOpen()) throw EFCreateError("Cannot create file " + path);
  copyPath_ = name;
  copyIdentity_ = platform::IdentityOf(copy);
  path = name;
  std::vector<char> block(kCopyBlock);
  for (std::int64_t left = size; left > 0;) {
    std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyBlock));
    if (log.Read(block.data(), count) != count) throw EReadError("Stream read error");
    if (copy.Write(block.data(), count) != count) throw EWriteError("Stream write error");
    left -= static_cast<std::int64_t>(count);
  }
  return path;
}

// In a shared temporary folder the copy's name may be taken by anybody's file, or by a link
// planted to have our copy written through it: nothing there is ever opened, and the copy goes to
// a name nobody has taken.
platform::File TCustomLogger::CreateCopy(const platform::File& log, std::string& path) const {
  platform::File copy = platform::CreateNewFileFor(path, log);
  // Without a copy name the path is the temporary folder itself, which no suffix mends.
  if (copy.IsOpen() || CopyFileName.empty()) return copy;
  std::string stem = path.substr(0, path.size() - std::string(".txt").size());
  for (int i = 0; i < kCopyNameTries && !copy.IsOpen(); ++i) {
    std::string candidate = stem + "-" + platform::RandomLetters(8) + ".txt";
    copy = platform::CreateNewFileFor(candidate, log);
    if (copy.IsOpen()) path = candidate;
  }
  return copy;
}

void TCustomLogger::OpenCopy() {
  Hold held(guard_);
  std::string path = MakeCopyLocked();
  if (!path.empty()) platform::ShellOpen(path);
}

void TCustomLogger::DeleteCopy() {
  Hold held(guard_);
  RemoveCopy();
}

void TCustomLogger::RemoveCopy() {
  if (copyPath_.empty()) return;
  platform::RemoveFileIfSame(copyPath_, copyIdentity_);
  copyPath_.clear();
}
