#include "report/LogLine.h"

#include "logging/writer/LogMessages.h"

namespace report {

bool LineParser::OtherKind(std::string_view message, LogLine& out) {
  if (std::optional<tick::Outcome> outcome = tick::OutcomeOfLine(message)) {
    out.kind = LineKind::Outcome;
    out.outcome = *outcome;
    return true;
  }
  if (message == kProgramExecute) {
    out.kind = LineKind::Execute;
    return true;
  }
  if (message == kProgramExit) {
    out.kind = LineKind::Exit;
    return true;
  }
  return false;
}

LineParser::LineParser(const platform::FormatSettings& settings, const LocalZone& zone)
    : reader_(settings), zone_(zone) {}

void LineParser::NewStamp(const platform::LocalDateTime& at) {
  // Lines of one date reuse lastDay_; anyDate_ forces the conversion for the first stamp.
  if (!anyDate_ || at.day != lastDate_.day || at.month != lastDate_.month ||
      at.year != lastDate_.year) {
    lastDay_ = DayFromDate(at.year, at.month, at.day);
    lastDate_ = at;
    anyDate_ = true;
  }
  // Kept without seconds, so that Parse can add just at.second while the minute lasts: 13:05:09 on
  // day 1 gives 86400 + 46800 + 300 = 133500, then 9 more.
  lastMinute_ = lastDay_ * kSecondsPerDay + at.hour * 3600 + at.minute * 60;
  // The previous instant goes in before it is replaced: it decides between the two instants of a
  // repeated hour.
  lastAt_ = zone_.InstantOf(lastMinute_ + at.second, lastAt_);
}

}  // namespace report
