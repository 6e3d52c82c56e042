#pragma once
// One line of the log read back: its time and what it says.
#include <string_view>

#include "logging/readers/TimestampReader.h"
#include "logging/writer/LogMessages.h"
#include "report/LocalTime.h"
#include "tick/Outcome.h"

namespace report {

enum class LineKind {
  Execute,  // the service started
  Exit,     // the service stopped
  Sending,  // a tick began: an echo request is sent
  Outcome,  // a tick's outcome
};

struct LogLine {
  Seconds at = 0;
  LineKind kind = LineKind::Execute;
  tick::Outcome outcome = tick::Outcome::Echo;  // of an outcome line
};

// Reads lines (without their CR LF) written under one locale's settings.
class LineParser {
 public:
  // Wall-clock times become instants by the zone's rules; the order of the lines tells which of
  // the two hours a time of the repeated hour is.
  LineParser(const platform::FormatSettings& settings, const LocalZone& zone);

  // False for a line that is not a line of the log: no timestamp of these settings, or a message
  // the service does not write.
  bool Parse(std::string_view line, LogLine& out) {
    std::string_view message;
    return Parse(line, out, message);
  }
  // The same, with the message: the line after its timestamp.
  // Here, so that the two lines of a tick, which mostly share their stamp or its minute, are read
  // without a call.
  bool Parse(std::string_view line, LogLine& out, std::string_view& message) {
    platform::LocalDateTime at;
    TimestampReader::Change change;
    const std::size_t length = reader_.Read(line, at, change);
    if (length == 0) return false;
    // Lines of one second share their instant.
    if (change == TimestampReader::Change::Second) {
      lastAt_ = zone_.InstantOf(lastMinute_ + at.second, lastAt_);
    } else if (change == TimestampReader::Change::More) {
      NewStamp(at);
    }
    out.at = lastAt_;
    message = line.substr(length);
    if (message == kEchoReceived) {
      out.kind = LineKind::Outcome;
      out.outcome = tick::Outcome::Echo;
      return true;
    }
    if (message.starts_with(kSendingEcho)) {
      out.kind = LineKind::Sending;
      return true;
    }
    return OtherKind(message, out);
  }

 private:
  void NewStamp(const platform::LocalDateTime& at);
  static bool OtherKind(std::string_view message, LogLine& out);

  TimestampReader reader_;
  const LocalZone& zone_;
  // The last stamp read: its date, the wall-clock time of its minute, and the instant it names.
  platform::LocalDateTime lastDate_{};
  bool anyDate_ = false;
  Day lastDay_ = 0;
  Seconds lastMinute_ = 0;
  Seconds lastAt_ = LocalZone::kEarliest;
};

}  // namespace report
