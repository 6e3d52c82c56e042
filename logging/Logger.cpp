#include "logging/Logger.h"

#include "logging/Timestamp.h"

std::unique_ptr<TLogger> ServiceLogger;

TLogger::TLogger(const std::string& logPath)
    : TLogger(logPath, platform::NowLocal, platform::LocaleFormatSettings()) {}

TLogger::TLogger(const std::string& logPath, TLocalClock clock, platform::FormatSettings format)
    : TCustomLogger(logPath, std::move(clock)), Format(std::move(format)) {
  Prefix.clear();
  WriteEnabled = true;
  WriteEntry("Program execute");
}

TLogger::~TLogger() {
  std::unique_lock<std::recursive_mutex> held(Guard);
  Prefix.clear();
  try {
    WriteEntry("Program exit");
  } catch (...) {
    // Only a shown viewer or exhausted memory can raise here, and a destructor must not.
  }
  Retire(std::move(held));
}

void TLogger::WriteEntry(const std::string& message) {
  TCallScope scope(*this);
  if (!scope) return;
  std::string line = Timestamp(Now());
  if (!Prefix.empty()) line += ' ' + Prefix;
  line += ' ';
  line += message;
  WriteLine(line, true);
}

const std::string& TLogger::Timestamp(const platform::LocalDateTime& now) {
  // Formatting is most of a line's own work, and the text shows no part of a second.
  const platform::LocalDateTime& last = StampTime;
  if (StampText.empty() || now.second != last.second || now.minute != last.minute ||
      now.hour != last.hour || now.day != last.day || now.month != last.month ||
      now.year != last.year) {
    StampText = DateTimeToString(now, Format);
    StampTime = now;
  }
  return StampText;
}
