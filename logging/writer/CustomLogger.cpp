#include "logging/writer/CustomLogger.h"

#include "logging/writer/Rotation.h"
#include "platform/base/Paths.h"

TCustomLogger::TCustomLogger(const std::string& logPath)
    : TCustomLogger(logPath, platform::NowLocal) {}

TCustomLogger::TCustomLogger(const std::string& logPath, LocalClock clock)
    : LogFileName(logPath), clock_(std::move(clock)) {}

TCustomLogger::~TCustomLogger() {
  Hold held(guard_);
  mirror_.reset();  // a viewer window still shown outlives the logger
  copy_.Remove();
}

bool TCustomLogger::OpenLog() {
  Hold held(guard_);
  return OpenLogLocked(OpenFor::Writing);
}

bool TCustomLogger::OpenLogLocked(OpenFor purpose) {
  if (LogFileName.empty()) return false;
  // One open creates a missing log and takes the file with no sharing; a folder or a link of that
  // name, a missing folder, no access or another holder make it fail.
  LogStream = purpose == OpenFor::Writing ? platform::OpenShareNone(LogFileName, &logSize_)
                                          : platform::OpenToReadShareNone(LogFileName, &logSize_);
  if (LogStream.IsOpen()) return true;
  logSize_ = -1;
  return false;
}

void TCustomLogger::CloseLog() {
  Hold held(guard_);
  CloseLogLocked();
}

void TCustomLogger::CloseLogLocked() {
  std::int64_t size = logSize_;  // -1 while the log is not open
  LogStream.Close();
  logSize_ = -1;
  if (size >= kRotationSize) MoveAside(LogFileName, Now());
}

void TCustomLogger::WriteLine(const std::string& line, bool mirror) {
  Hold held(guard_);
  lineBuffer_.assign(line);
  WriteLineLocked(lineBuffer_, mirror, false);
}

void TCustomLogger::WriteLineAlways(const std::string& line, bool mirror) {
  Hold held(guard_);
  lineBuffer_.assign(line);
  WriteLineLocked(lineBuffer_, mirror, true);
}

void TCustomLogger::WriteLineLocked(std::string& line, bool mirror, bool always) {
  if (mirror && mirror_) mirror_->MirrorLine(line);
  if (!always && !WriteEnabled) return;
  line.append("\r\n", 2);
  WriteCycle(line);
}

void TCustomLogger::WriteCycle(const std::string& terminated) {
  if (!OpenLogLocked(OpenFor::Writing)) return;
  if (LogStream.Write(terminated.data(), terminated.size()) == terminated.size()) {
    logSize_ += static_cast<std::int64_t>(terminated.size());
  } else {
    // A full disk (or any failed write) must not leave part of a line that the next one would be
    // glued to: the log is cut back to where it ended, and the line is dropped.
    LogStream.Truncate(logSize_);
  }
  CloseLogLocked();
}

void TCustomLogger::SetLogFileName(const std::string& path) {
  Hold held(guard_);
  LogFileName = path;
  std::string name = platform::ExtractFileName(path);
  name.insert(name.begin(), '~');
  name.append(".txt");
  CopyFileName = std::move(name);
}

void TCustomLogger::DeleteCopy() {
  Hold held(guard_);
  copy_.Remove();
}

void MadeCopy::Remove() {
  if (path.empty()) return;
  platform::RemoveFileIfSame(path, identity);
  path.clear();
}
