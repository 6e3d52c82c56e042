#include "report/TickStream.h"

#include <algorithm>

namespace report {

void TickStream::StartRun(Seconds at, Outcome outcome) {
  FlushRun();
  if (at < dayFrom_ || at >= dayTo_) {
    day_ = zone_.DayOf(at);
    dayFrom_ = zone_.StartOf(day_);
    dayTo_ = zone_.StartOf(day_ + 1);
  }
  run_ = {at, at, day_, 1, outcome};
  runEnd_ = std::min(dayTo_, zone_.OffsetHoldsUntil(at));
}

void TickStream::FlushRun() {
  if (run_.count == 0) return;
  for (TickSink* sink : sinks_) sink->Ticks(run_);
  run_.count = 0;
}

void TickStream::EmitUnmonitored(Seconds from, Seconds to) {
  // A clock set back gives no negative time.
  if (to <= from) return;
  FlushRun();
  for (TickSink* sink : sinks_) sink->Unmonitored(from, to);
}

void TickStream::FailPending() {
  if (!pending_) return;
  pending_ = false;
  EmitTick(pendingAt_, Outcome::Failed);
}

// A line of the running service after an exit: its start line is missing, it ran from here.
void TickStream::Resume(Seconds at) {
  if (state_ == State::Stopped) EmitUnmonitored(stoppedAt_, at);
  state_ = State::Running;
}

void TickStream::AddAny(const LogLine& line) {
  if (state_ == State::NoLine) {
    earliest_ = latest_ = line.at;
  } else {
    earliest_ = std::min(earliest_, line.at);
    latest_ = std::max(latest_, line.at);
  }
  switch (line.kind) {
    case LineKind::Execute:
      FailPending();
      // A start that follows no exit: the service ended without one (a crash, a shutdown) after
      // its last line.
      if (state_ == State::Running) EmitUnmonitored(last_, line.at);
      Resume(line.at);
      break;
    case LineKind::Exit:
      FailPending();
      state_ = State::Stopped;
      stoppedAt_ = line.at;
      break;
    default:
      Resume(line.at);
      AddTickLine(line);
      return;
  }
  last_ = line.at;
}

void TickStream::Finish() {
  if (state_ == State::NoLine) return;
  pending_ = false;
  FlushRun();
  for (TickSink* sink : sinks_) sink->End(last_);
}

}  // namespace report
