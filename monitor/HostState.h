#pragma once
// The host's state by thresholds: up at the start, down after a number of ticks in a row without
// an echo, up again after a number of echoes in a row. Pure: times are handed in.
#include <cstdint>
#include <optional>

#include "tick/Outcome.h"

namespace monitor {

using tick::kOutcomeCount;
using tick::Outcome;

// Thresholds below 1 count as 1.
struct Thresholds {
  int downAfter = 3;
  int upAfter = 1;
};

// Times are Unix times in milliseconds.
struct StateChange {
  bool up = false;
  std::int64_t since = 0;  // the new state's first tick: the streak's first one
  // How long the previous state lasted: the difference of the two states' first whole seconds
  // (never negative).
  std::int64_t previousSeconds = 0;
  int streak = 0;  // the ticks in a row that made the change
};

class HostState {
 public:
  HostState(Thresholds thresholds, std::int64_t startMs);

  // One tick at tickMs; the change it makes, if any.
  std::optional<StateChange> Tick(Outcome outcome, std::int64_t tickMs);

  bool Up() const { return up_; }
  std::int64_t Since() const { return since_; }  // the current state's first tick, or the start

 private:
  StateChange Change(std::int64_t streakStart, int streak);

  int downAfter_, upAfter_;
  bool up_ = true;
  std::int64_t since_;
  int streak_ = 0;  // misses in a row while up, echoes in a row while down
  std::int64_t streakStart_ = 0;
};

}  // namespace monitor
