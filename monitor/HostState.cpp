#include "monitor/HostState.h"

#include <algorithm>
#include <chrono>

namespace monitor {

namespace {

std::int64_t WholeSeconds(std::int64_t unixMs) {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds{unixMs}).count();
}

}  // namespace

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
  // The difference of the whole seconds that the entries print, so that the two times and the
  // duration agree; a clock set back must not make a negative duration.
  change.previousSeconds =
      std::max<std::int64_t>(0, WholeSeconds(streakStart) - WholeSeconds(since_));
  change.streak = streak;
  up_ = change.up;
  since_ = streakStart;
  streak_ = 0;
  return change;
}

}  // namespace monitor
