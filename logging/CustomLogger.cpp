#include "logging/CustomLogger.h"

#include "logging/Timestamp.h"
#include "platform/Paths.h"

namespace {

constexpr std::int64_t kRotationSize = 5000000;

}  // namespace

TCustomLogger::TCallScope::TCallScope(TCustomLogger& logger) : logger_(logger) {
  logger_.callers_.fetch_add(1);
  if (logger_.retired_.load()) return;
  lock_ = std::unique_lock<std::recursive_mutex>(logger_.Guard);
  // Retirement may have come while this call waited for Guard.
  live_ = !logger_.retired_.load();
}

TCustomLogger::TCallScope::~TCallScope() {
  if (lock_.owns_lock()) lock_.unlock();
  if (logger_.callers_.fetch_sub(1) == 1 && logger_.retired_.load()) {
    logger_.callers_.notify_all();
  }
}

TCustomLogger::TCustomLogger(const std::string& logPath)
    : TCustomLogger(logPath, platform::NowLocal) {}

TCustomLogger::TCustomLogger(const std::string& logPath, TLocalClock clock)
    : LogFileName(logPath), clock_(std::move(clock)) {}

TCustomLogger::~TCustomLogger() {
  Retire(std::unique_lock<std::recursive_mutex>(Guard));
  DetachViewer();
  RemoveCopy();
}

void TCustomLogger::Retire(std::unique_lock<std::recursive_mutex> held) {
  retired_.store(true);
  held.unlock();
  for (int callers = callers_.load(); callers != 0; callers = callers_.load()) {
    callers_.wait(callers);
  }
}

bool TCustomLogger::OpenLog() {
  TCallScope scope(*this);
  if (!scope || LogFileName.empty()) return false;
  // One open creates a missing log and takes the file with no sharing; a folder of that name,
  // a missing folder, no access or another holder make it fail.
  LogStream = platform::OpenShareNone(LogFileName);
  if (LogStream.SeekEnd() >= 0) return true;
  LogStream.Close();
  return false;
}

void TCustomLogger::CloseLog() {
  TCallScope scope(*this);
  if (!scope) return;
  // Seeking to the end gives the size, more cheaply than a stat right after a write.
  std::int64_t size = LogStream.SeekEnd();
  LogStream.Close();
  if (size < kRotationSize) return;
  // A failed rename leaves the log in place; the next CloseLog tries again under its own moment.
  platform::RenameNoReplace(LogFileName, RotatedLogName(LogFileName, Now()));
}

void TCustomLogger::WriteLine(const std::string& line, bool mirror) {
  TCallScope scope(*this);
  if (!scope) return;
  if (mirror && ViewerOpen) MirrorLine(line);
  if (WriteEnabled) WriteCycle(line);
}

void TCustomLogger::WriteLineAlways(const std::string& line, bool mirror) {
  TCallScope scope(*this);
  if (!scope) return;
  if (mirror && ViewerOpen) MirrorLine(line);
  WriteCycle(line);
}

void TCustomLogger::WriteCycle(const std::string& line) {
  if (!OpenLog()) return;
  std::string bytes;
  bytes.reserve(line.size() + 2);
  bytes.append(line).append("\r\n", 2);
  LogStream.Write(bytes.data(), bytes.size());
  CloseLog();
}

void TCustomLogger::SetLogFileName(const std::string& path) {
  TCallScope scope(*this);
  if (!scope) return;
  LogFileName = path;
  std::string name = platform::ExtractFileName(path);
  name.insert(name.begin(), '~');
  name.append(".txt");
  CopyFileName = std::move(name);
}
