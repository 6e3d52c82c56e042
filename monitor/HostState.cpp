#include "monitor/HostState.h"

#include <algorithm>

namespace monitor {

HostState::HostState(Thresholds thresholds, std::int64_t startMs)
    : downAfter_(std::max(thresholds.downAfter, 1)),
      upAfter_(std::max(thresholds.upAfter, 1)),
      since_(startMs) {}

std::optional<StateChange> HostState::Tick(Outcome outcome, std::int64_t tickMs) {
  // While up only misses count towards a change, while down only echoes; the other kind ends
  // the streak.
  bool counts = up_ ? outcome != Outcome::Echo : outcome == Outcome::Echo;
  if (!counts) {
    streak_ = 0;
    return std::nullopt;
  }
  if (streak_++ == 0) streakStart_ = tickMs;
  if (streak_ < (up_ ? downAfter_ : upAfter_)) return std::nullopt;
  return Change(streakStart_, streak_);
}

StateChange HostState::Change(std::int64_t streakStart, int streak) {
  StateChange change;
  change.up = !up_;
  change.since = streakStart;
  // A clock set back must not make a negative duration.
  change.previousSeconds = std::max<std::int64_t>(0, (streakStart - since_) / 1000);
  change.streak = streak;
  up_ = change.up;
  since_ = streakStart;
  streak_ = 0;
  return change;
}

}  // namespace monitor
