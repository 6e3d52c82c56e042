#include "logging/CustomLogger.h"

#include <atomic>
#include <condition_variable>

#include "logging/Timestamp.h"
#include "platform/base/Paths.h"

namespace {

constexpr std::int64_t kRotationSize = 5000000;

}  // namespace

// The calls under way on one logger, and whether it is retired. Each call holds it, so that the
// last call out can still signal the destructor once the logger itself may be gone. A call counts
// itself before it looks at retired and Retire sets retired before it looks at count, so one of
// the two always sees the other.
struct Callers {
  std::atomic<int> count{0};
  std::atomic<bool> retired{false};
  std::mutex lock;  // for drained only
  std::condition_variable drained;

  void Leave() {
    if (count.fetch_sub(1) != 1 || !retired.load()) return;
    std::lock_guard<std::mutex> held(lock);
    drained.notify_all();
  }
};

TCustomLogger::CallScope::CallScope(TCustomLogger& logger) : callers_(logger.callers_) {
  callers_->count.fetch_add(1);
  if (callers_->retired.load()) return;
  lock_ = std::unique_lock<std::recursive_mutex>(logger.Guard);
  // Retirement may have come while this call waited for Guard.
  live_ = !callers_->retired.load();
}

TCustomLogger::CallScope::~CallScope() {
  if (lock_.owns_lock()) lock_.unlock();
  callers_->Leave();
}

TCustomLogger::TCustomLogger(const std::string& logPath)
    : TCustomLogger(logPath, platform::NowLocal) {}

TCustomLogger::TCustomLogger(const std::string& logPath, LocalClock clock)
    : LogFileName(logPath), clock_(std::move(clock)), callers_(std::make_shared<Callers>()) {}

TCustomLogger::~TCustomLogger() {
  Retire(std::unique_lock<std::recursive_mutex>(Guard));
  DetachViewer();
  RemoveCopy();
}

void TCustomLogger::Retire(std::unique_lock<std::recursive_mutex> held) {
  callers_->retired.store(true);
  held.unlock();
  std::unique_lock<std::mutex> waiting(callers_->lock);
  callers_->drained.wait(waiting, [this] { return callers_->count.load() == 0; });
}

bool TCustomLogger::OpenLog() {
  CallScope scope(*this);
  return scope && OpenLogLocked(OpenFor::Writing);
}

bool TCustomLogger::OpenLogLocked(OpenFor purpose) {
  if (LogFileName.empty()) return false;
  // One open creates a missing log and takes the file with no sharing; a folder or a link of that
  // name, a missing folder, no access or another holder make it fail.
  LogStream = purpose == OpenFor::Writing ? platform::OpenShareNone(LogFileName, &LogSize)
                                          : platform::OpenToReadShareNone(LogFileName, &LogSize);
  if (LogStream.IsOpen()) return true;
  LogSize = -1;
  return false;
}

void TCustomLogger::CloseLog() {
  CallScope scope(*this);
  if (scope) CloseLogLocked();
}

void TCustomLogger::CloseLogLocked() {
  std::int64_t size = LogSize;  // -1 while the log is not open
  LogStream.Close();
  LogSize = -1;
  if (size < kRotationSize) return;
  // A failed rename leaves the log in place; the next CloseLog tries again under its own moment.
  platform::RenameNoReplace(LogFileName, RotatedLogName(LogFileName, Now()));
}

void TCustomLogger::WriteLine(const std::string& line, bool mirror) {
  CallScope scope(*this);
  if (!scope) return;
  lineBuffer_.assign(line);
  WriteLineLocked(lineBuffer_, mirror, false);
}

void TCustomLogger::WriteLineAlways(const std::string& line, bool mirror) {
  CallScope scope(*this);
  if (!scope) return;
  lineBuffer_.assign(line);
  WriteLineLocked(lineBuffer_, mirror, true);
}

void TCustomLogger::WriteLineLocked(std::string& line, bool mirror, bool always) {
  if (mirror && ViewerOpen) MirrorLine(line);
  if (!always && !WriteEnabled) return;
  line.append("\r\n", 2);
  WriteCycle(line);
}

void TCustomLogger::WriteCycle(const std::string& terminated) {
  if (!OpenLogLocked(OpenFor::Writing)) return;
  if (LogStream.Write(terminated.data(), terminated.size()) == terminated.size()) {
    LogSize += static_cast<std::int64_t>(terminated.size());
  } else {
    // A full disk (or any failed write) must not leave part of a line that the next one would be
    // glued to: the log is cut back to where it ended, and the line is dropped.
    LogStream.Truncate(LogSize);
  }
  CloseLogLocked();
}

void TCustomLogger::SetLogFileName(const std::string& path) {
  CallScope scope(*this);
  if (!scope) return;
  LogFileName = path;
  std::string name = platform::ExtractFileName(path);
  name.insert(name.begin(), '~');
  name.append(".txt");
  CopyFileName = std::move(name);
}
