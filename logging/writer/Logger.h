#pragma once
// The timestamping logger of the service, and the process-wide variable that holds it.
#include <memory>
#include <string>

#include "logging/writer/CustomLogger.h"
#include "logging/writer/Timestamp.h"

class TLogger : public TCustomLogger {
 public:
  explicit TLogger(const std::string& logPath);  // writes "Program execute"
  // With a given clock and locale settings in place of the system's.
  TLogger(const std::string& logPath, LocalClock clock, platform::FormatSettings format);
  ~TLogger() override;  // writes "Program exit"

  // Writes the local date and time, one blank and the message as one line, mirrored.
  virtual void WriteEntry(const std::string& message);

 private:
  void WriteEntryLocked(const std::string& message);
  // The timestamp text of now; lines of one second share it (under guard_).
  const std::string& Timestamp(const platform::LocalDateTime& now);

  std::string Prefix;  // placed between timestamp and message when not empty; always empty here
  DateTimeWriter stampWriter_;
  platform::LocalDateTime stampTime_;  // the second that stampText_ shows
  std::string stampText_;
  std::string entryBuffer_;  // the line being written, kept so that a line costs no allocation
};

// The one logger of a service run; empty outside it.
extern std::unique_ptr<TLogger> ServiceLogger;
