// The copy of the log in the temporary folder, for the shell's editor.
#include <vector>

#include "logging/CustomLogger.h"
#include "platform/ui/ShellOpen.h"

namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;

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
  platform::File copy = platform::CreateOwnFile(path);
  if (!copy.IsOpen()) throw EFCreateError("Cannot create file " + path);
  std::vector<char> block(kCopyBlock);
  for (std::int64_t left = size; left > 0;) {
    std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyBlock));
    if (log.Read(block.data(), count) != count) throw EReadError("Stream read error");
    if (copy.Write(block.data(), count) != count) throw EWriteError("Stream write error");
    left -= static_cast<std::int64_t>(count);
  }
  return path;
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
  // With no copy name the path is the temporary folder itself, which is no file.
  std::string path = CopyPath();
  if (platform::FileExists(path)) platform::RemoveFile(path);
}
