#include "report/TickStream.h"

#include <algorithm>

namespace report {

void TickStream::EmitTick(Seconds at, Outcome outcome) {
  for (TickSink* sink : sinks_) sink->Tick(at, outcome);
}

void TickStream::EmitUnmonitored(Seconds from, Seconds to) {
  // A clock set back gives no negative time.
  if (to <= from) return;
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

void TickStream::Add(const LogLine& line) {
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
    case LineKind::Sending:
      Resume(line.at);
      FailPending();
      pending_ = true;
      pendingAt_ = line.at;
      break;
    default: {
      Resume(line.at);
      static constexpr Outcome kOutcomeOf[] = {Outcome::Echo, Outcome::Timeout,
                                               Outcome::Unreachable, Outcome::TtlExceeded,
                                               Outcome::Failed};
      Outcome outcome = kOutcomeOf[static_cast<int>(line.kind) - static_cast<int>(LineKind::Echo)];
      // An outcome whose sending line is missing (dropped while another held the log) is still
      // a tick of its own.
      Seconds at = pending_ ? pendingAt_ : line.at;
      pending_ = false;
      EmitTick(at, outcome);
    }
  }
  last_ = line.at;
}

void TickStream::Finish() {
  if (state_ == State::NoLine) return;
  pending_ = false;
  for (TickSink* sink : sinks_) sink->End(last_);
}

}  // namespace report
