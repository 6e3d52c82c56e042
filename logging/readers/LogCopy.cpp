#include "logging/readers/LogCopy.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/files/Files.h"

namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;

}  // namespace

std::string CopyLog(const std::string& logPath, const std::string& copyPath) {
  if (!platform::FileExists(logPath)) return std::string();
  std::int64_t size = 0;
  platform::File log = platform::OpenReadShareNone(logPath, &size);
  if (!log.IsOpen()) throw EFOpenError("Cannot open file " + logPath);
  platform::File copy = platform::CreateOwnFile(copyPath);
  if (!copy.IsOpen()) throw EFCreateError("Cannot create file " + copyPath);
  std::vector<char> block(kCopyBlock);
  for (std::int64_t left = size; left > 0;) {
    std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyBlock));
    if (log.Read(block.data(), count) != count) throw EReadError("Stream read error");
    if (copy.Write(block.data(), count) != count) throw EWriteError("Stream write error");
    left -= static_cast<std::int64_t>(count);
  }
  return copyPath;
}
