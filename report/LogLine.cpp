#include "report/LogLine.h"

#include "logging/LogMessages.h"

namespace report {
namespace {

bool KindOf(std::string_view message, LineKind& kind) {
  struct Known {
    std::string_view text;
    LineKind kind;
  };
  static constexpr Known kKnown[] = {
      {kTimeoutOccurred, LineKind::Timeout}, {kAddressNotAvailable, LineKind::Unreachable},
      {kTtlExceeded, LineKind::TtlExceeded}, {kErrorOccurred, LineKind::Error},
      {kProgramExecute, LineKind::Execute},  {kProgramExit, LineKind::Exit},
  };
  // The two lines of a tick first: nearly every line is one of them.
  if (message == kEchoReceived) {
    kind = LineKind::Echo;
    return true;
  }
  if (message.starts_with(kSendingEcho)) {
    kind = LineKind::Sending;
    return true;
  }
  for (const Known& known : kKnown) {
    if (message == known.text) {
      kind = known.kind;
      return true;
    }
  }
  return false;
}

}  // namespace

LineParser::LineParser(const platform::FormatSettings& settings, const LocalZone& zone)
    : reader_(settings), zone_(zone) {}

bool LineParser::Parse(std::string_view line, LogLine& out, std::string_view& message) {
  platform::LocalDateTime at;
  std::size_t length = reader_.Read(line, at);
  if (length == 0) return false;
  // Lines of one second share their instant.
  if (!platform::SameSecond(at, lastStamp_) || !anyStamp_) {
    if (at.day != lastStamp_.day || at.month != lastStamp_.month || at.year != lastStamp_.year ||
        !anyStamp_) {
      lastDay_ = DayFromDate(at.year, at.month, at.day);
    }
    Seconds wallClock = lastDay_ * kSecondsPerDay + at.hour * 3600 + at.minute * 60 + at.second;
    lastAt_ = zone_.InstantOf(wallClock, lastAt_);
    lastStamp_ = at;
    anyStamp_ = true;
  }
  out.at = lastAt_;
  message = line.substr(length);
  return KindOf(message, out.kind);
}

}  // namespace report
