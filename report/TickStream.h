#pragma once
// The log's lines turned into ticks and the time the service did not run. A tick is a sending
// line and its outcome line; a tick without an outcome is a failed attempt. From "Program exit"
// to the next "Program execute", and from the last line before a start that followed no exit,
// the host was not monitored.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "report/LogLine.h"

namespace report {

using tick::kOutcomeCount;
using tick::Outcome;

// The outcomes the report counts and shows, in their order: a line of the error kind, which the
// echo client never reports, counts as a failed attempt.
inline constexpr Outcome kShownOutcomes[] = {Outcome::Echo, Outcome::Timeout, Outcome::Unreachable,
                                             Outcome::TtlExceeded, Outcome::Failed};

// The days asked for, both included; all days when nothing was asked (a range far beyond any
// four-digit year, small enough to count its seconds).
struct Period {
  Day first = -10000000;
  Day last = 10000000;
  bool Contains(Day day) const { return day >= first && day <= last; }
  // Its first instant and the first instant after it.
  Seconds Start(const LocalZone& zone) const { return zone.StartOf(first); }
  Seconds End(const LocalZone& zone) const { return zone.StartOf(last + 1); }
};

// Ticks of one outcome in a row, in time order, on one local day and under one offset of the
// zone: a sink takes them in one call as it would take them one by one.
struct TickRun {
  Seconds first = 0;  // the first tick's time
  Seconds last = 0;   // the last tick's time
  Day day = 0;        // the day they are counted on: the one whose instants hold the first
  std::int64_t count = 0;
  Outcome outcome = Outcome::Echo;
};

// What is built from the ticks: each part of the report is one.
class TickSink {
 public:
  virtual ~TickSink() = default;
  virtual void Ticks(const TickRun& run) = 0;
  // The service did not run from `from` to `to`.
  virtual void Unmonitored(Seconds from, Seconds to) = 0;
  // Everything is read; last is the time of the last line.
  virtual void End(Seconds last) = 0;
};

class TickStream {
 public:
  TickStream(const LocalZone& zone, std::vector<TickSink*> sinks)
      : zone_(zone), sinks_(std::move(sinks)) {}

  // Here, so that the two lines of a tick of the running service are taken without a call.
  void Add(const LogLine& line) {
    if (state_ != State::Running || line.kind < LineKind::Sending) return AddAny(line);
    earliest_ = std::min(earliest_, line.at);
    latest_ = std::max(latest_, line.at);
    AddTickLine(line);
  }
  // A tick still waiting for its outcome at the end is in progress, not failed.
  void Finish();

  bool AnyLine() const { return state_ != State::NoLine; }
  // The earliest and the latest line, wherever they stand in the files: a clock set back or
  // files named out of order leave no tick outside them.
  Seconds EarliestLine() const { return earliest_; }
  Seconds LatestLine() const { return latest_; }
  // The service had stopped ("Program exit") at the last line.
  bool Stopped() const { return state_ == State::Stopped; }

 private:
  enum class State { NoLine, Running, Stopped };
  static Outcome Counted(Outcome outcome) {
    return outcome == Outcome::Error ? Outcome::Failed : outcome;
  }
  // The first line, a start, an exit, or any line after an exit.
  void AddAny(const LogLine& line);
  // A sending line or an outcome of the running service.
  void AddTickLine(const LogLine& line) {
    if (line.kind == LineKind::Sending) {
      if (pending_) EmitTick(pendingAt_, Outcome::Failed);
      pending_ = true;
      pendingAt_ = line.at;
    } else {
      // An outcome whose sending line is missing (dropped while another held the log) is still
      // a tick of its own.
      EmitTick(pending_ ? pendingAt_ : line.at, Counted(line.outcome));
      pending_ = false;
    }
    last_ = line.at;
  }
  // Most ticks repeat the outcome of the one before: they only lengthen the run.
  void EmitTick(Seconds at, Outcome outcome) {
    if (run_.count > 0 && outcome == run_.outcome && at >= run_.last && at < runEnd_) {
      run_.last = at;
      ++run_.count;
      return;
    }
    StartRun(at, outcome);
  }
  void StartRun(Seconds at, Outcome outcome);
  void FlushRun();
  void EmitUnmonitored(Seconds from, Seconds to);
  void FailPending();
  void Resume(Seconds at);

  const LocalZone& zone_;
  std::vector<TickSink*> sinks_;
  // The ticks not yet handed on, and the instant at which their day or offset ends.
  TickRun run_;
  Seconds runEnd_ = 0;
  // The local day of the last run begun, and its instants [dayFrom_, dayTo_).
  Day day_ = 0;
  Seconds dayFrom_ = 0, dayTo_ = 0;
  State state_ = State::NoLine;
  Seconds earliest_ = 0, latest_ = 0;
  Seconds last_ = 0, stoppedAt_ = 0;  // the last line in the order read
  bool pending_ = false;
  Seconds pendingAt_ = 0;
};

}  // namespace report
