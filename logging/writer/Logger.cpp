#include "logging/writer/Logger.h"

#include "logging/writer/LogMessages.h"
#include "logging/writer/Timestamp.h"

std::unique_ptr<TLogger> ServiceLogger;

TLogger::TLogger(const std::string& logPath)
    : TLogger(logPath, platform::NowLocal, platform::LocaleFormatSettings()) {}

TLogger::TLogger(const std::string& logPath, LocalClock clock, platform::FormatSettings format)
    : TCustomLogger(logPath, std::move(clock)), stampWriter_(std::move(format)) {
  Prefix.clear();
  WriteEnabled = true;
  WriteEntry(std::string(kProgramExecute));
}

TLogger::~TLogger() {
  Hold held(guard_);
  Prefix.clear();
  try {
    WriteEntryLocked(std::string(kProgramExit));
  } catch (...) {
    // Only a shown viewer or exhausted memory can raise here, and a destructor must not.
  }
}

void TLogger::WriteEntry(const std::string& message) {
  Hold held(guard_);
  WriteEntryLocked(message);
}

void TLogger::WriteEntryLocked(const std::string& message) {
  std::string& line = entryBuffer_;
  line.assign(Timestamp(Now()));
  if (!Prefix.empty()) line.append(1, ' ').append(Prefix);
  line.append(1, ' ').append(message);
  WriteLineLocked(line, true, false);
}

const std::string& TLogger::Timestamp(const platform::LocalDateTime& now) {
  // Formatting is most of a line's own work, and the text shows no part of a second.
  if (stampText_.empty() || !platform::SameSecond(now, stampTime_)) {
    stampWriter_.Write(now, stampText_);
    stampTime_ = now;
  }
  return stampText_;
}
