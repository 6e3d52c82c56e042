#include "logging/CustomLogger.h"

#include <condition_variable>

#include "logging/Timestamp.h"
#include "platform/Paths.h"

namespace {

constexpr std::int64_t kRotationSize = 5000000;

}  // namespace

// The calls under way on one logger, and whether it is retired. Each call holds it, so that the
// last call out can still signal the destructor once the logger itself may be gone.
struct TCallers {
  std::mutex lock;
  std::condition_variable drained;
  int count = 0;
  bool retired = false;
};

TCustomLogger::TCallScope::TCallScope(TCustomLogger& logger) : callers_(logger.callers_) {
  {
    std::lock_guard<std::mutex> held(callers_->lock);
    if (callers_->retired) return;
    ++callers_->count;
    counted_ = true;
  }
  lock_ = std::unique_lock<std::recursive_mutex>(logger.Guard);
  // Retirement may have come while this call waited for Guard.
  std::lock_guard<std::mutex> held(callers_->lock);
  live_ = !callers_->retired;
}

TCustomLogger::TCallScope::~TCallScope() {
  if (lock_.owns_lock()) lock_.unlock();
  if (!counted_) return;
  std::lock_guard<std::mutex> held(callers_->lock);
  if (--callers_->count == 0 && callers_->retired) callers_->drained.notify_all();
}

TCustomLogger::TCustomLogger(const std::string& logPath)
    : TCustomLogger(logPath, platform::NowLocal) {}

TCustomLogger::TCustomLogger(const std::string& logPath, TLocalClock clock)
    : LogFileName(logPath), clock_(std::move(clock)), callers_(std::make_shared<TCallers>()) {}

TCustomLogger::~TCustomLogger() {
  Retire(std::unique_lock<std::recursive_mutex>(Guard));
  DetachViewer();
  RemoveCopy();
}

void TCustomLogger::Retire(std::unique_lock<std::recursive_mutex> held) {
  std::unique_lock<std::mutex> callers(callers_->lock);
  callers_->retired = true;
  held.unlock();
  callers_->drained.wait(callers, [this] { return callers_->count == 0; });
}

bool TCustomLogger::OpenLog() {
  TCallScope scope(*this);
  if (!scope || LogFileName.empty()) return false;
  // One open creates a missing log and takes the file with no sharing; a folder of that name,
  // a missing folder, no access or another holder make it fail.
  LogStream = platform::OpenShareNone(LogFileName);
  LogSize = LogStream.SeekEnd();
  if (LogSize >= 0) return true;
  LogStream.Close();
  return false;
}

void TCustomLogger::CloseLog() {
  TCallScope scope(*this);
  if (!scope) return;
  std::int64_t size = LogSize;  // -1 while the log is not open
  LogStream.Close();
  LogSize = -1;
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
  LogSize += static_cast<std::int64_t>(LogStream.Write(bytes.data(), bytes.size()));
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
