#pragma once
// One line of the log read back: its time and what it says.
#include <string>
#include <string_view>

#include "logging/TimestampReader.h"
#include "report/LocalTime.h"

namespace report {

enum class LineKind {
  Execute,  // the service started
  Exit,     // the service stopped
  Sending,  // a tick began: an echo request is sent
  Echo,     // the outcomes of a tick
  Timeout,
  Unreachable,
  TtlExceeded,
  Error,
};

struct LogLine {
  Seconds at = 0;
  LineKind kind = LineKind::Execute;
};

// Reads lines (without their CR LF) written under one locale's settings.
class LineParser {
 public:
  // Wall-clock times become instants by the zone's rules; the order of the lines tells which of
  // the two hours a time of the repeated hour is.
  LineParser(const platform::FormatSettings& settings, const LocalZone& zone);

  // False for a line that is not a line of the log: no timestamp of these settings, or a message
  // the service does not write.
  bool Parse(std::string_view line, LogLine& out);

 private:
  TimestampReader reader_;
  const LocalZone& zone_;
  // Lines of one second share their timestamp: the last one with a time, and what it read.
  std::string lastStamp_;
  Seconds lastAt_ = LocalZone::kEarliest;  // the instant of the last line
  platform::LocalDateTime lastDate_{};     // and the day of the last date
  Day lastDay_ = 0;
};

}  // namespace report
