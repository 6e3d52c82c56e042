#pragma once
// The state at the last line: the last outcome and since when the ticks have said it.
#include "report/TickStream.h"

namespace report {

class CurrentState : public TickSink {
 public:
  void Ticks(const TickRun& run) override {
    if (!anyTick_ || run.outcome != outcome_) since_ = run.first;
    anyTick_ = true;
    outcome_ = run.outcome;
  }
  void Unmonitored(Seconds, Seconds) override {}
  void End(Seconds last) override { lastLine_ = last; }

  bool AnyTick() const { return anyTick_; }
  Outcome Last() const { return outcome_; }
  Seconds Since() const { return since_; }  // the first tick of the last run of that outcome
  Seconds LastLine() const { return lastLine_; }

 private:
  bool anyTick_ = false;
  Outcome outcome_ = Outcome::Echo;
  Seconds since_ = 0;
  Seconds lastLine_ = 0;
};

}  // namespace report
