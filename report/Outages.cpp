#include "report/Outages.h"

#include <algorithm>
#include <limits>

namespace report {
namespace {

std::uint32_t Clamped(Seconds seconds) {
  return static_cast<std::uint32_t>(
      std::clamp<Seconds>(seconds, 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

void Outages::Tick(Seconds at, Outcome outcome) {
  if (outcome == Outcome::Echo) {
    if (open_) Close(at, false);
    return;
  }
  if (!open_) {
    current_ = Outage{};
    current_.start = at;
    open_ = true;
  }
  ++current_.ticks[static_cast<int>(outcome)];
}

void Outages::Unmonitored(Seconds from, Seconds to) {
  if (open_) current_.notMonitored = Clamped(current_.notMonitored + (to - from));
}

void Outages::End(Seconds last) {
  if (open_) Close(last, true);
}

void Outages::Close(Seconds end, bool ongoing) {
  open_ = false;
  // A clock set back gives no negative length.
  current_.duration = Clamped(end - current_.start);
  current_.ongoing = ongoing;
  if (current_.End() < start_ || current_.start >= end_) return;
  if (handler_) {
    handler_(current_);
  } else {
    list_.push_back(current_);
  }
}

void Outages::OrderLongestFirst() {
  // The list is in time order, so the start decides between two as long, without a stable sort's
  // copy of the whole list.
  std::sort(list_.begin(), list_.end(), [](const Outage& a, const Outage& b) {
    if (a.duration != b.duration) return a.duration > b.duration;
    return a.start < b.start;
  });
}

}  // namespace report
