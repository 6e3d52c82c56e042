#include "report/Outages.h"

#include <algorithm>

namespace report {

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
  if (open_) current_.notMonitored += to - from;
}

void Outages::End(Seconds last) {
  if (open_) Close(last, true);
}

void Outages::Close(Seconds end, bool ongoing) {
  open_ = false;
  current_.end = std::max(end, current_.start);
  current_.ongoing = ongoing;
  if (current_.end >= period_.Start() && current_.start < period_.End()) list_.push_back(current_);
}

std::vector<Outage> Outages::Longest() const {
  std::vector<Outage> sorted = list_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Outage& a, const Outage& b) { return a.Duration() > b.Duration(); });
  return sorted;
}

}  // namespace report
