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
      {kEchoReceived, LineKind::Echo},
      {kTimeoutOccurred, LineKind::Timeout},
      {kAddressNotAvailable, LineKind::Unreachable},
      {kTtlExceeded, LineKind::TtlExceeded},
      {kErrorOccurred, LineKind::Error},
      {kProgramExecute, LineKind::Execute},
      {kProgramExit, LineKind::Exit},
  };
  if (message.substr(0, kSendingEcho.size()) == kSendingEcho) {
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

bool LineParser::Parse(std::string_view line, LogLine& out) {
  std::size_t length = lastStamp_.size();
  if (length == 0 || line.size() < length || line.compare(0, length, lastStamp_) != 0) {
    platform::LocalDateTime at;
    length = reader_.Read(line, at);
    if (length == 0) return false;
    if (at.day != lastDate_.day || at.month != lastDate_.month || at.year != lastDate_.year) {
      lastDate_ = at;
      lastDay_ = DayFromDate(at.year, at.month, at.day);
    }
    Seconds wallClock = lastDay_ * kSecondsPerDay + at.hour * 3600 + at.minute * 60 + at.second;
    lastAt_ = zone_.InstantOf(wallClock, lastAt_);
    // A date alone is a prefix of the same day's stamps with a time: never kept.
    if (at.hour != 0 || at.minute != 0 || at.second != 0) {
      lastStamp_.assign(line.substr(0, length));
    } else {
      lastStamp_.clear();
    }
  }
  out.at = lastAt_;
  return KindOf(line.substr(length), out.kind);
}

}  // namespace report
