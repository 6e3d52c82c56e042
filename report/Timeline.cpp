#include "report/Timeline.h"

namespace report {

void Timeline::Begin(Day day, Seconds from, Outcome outcome, std::int64_t ticks) {
  open_ = true;
  openDay_ = day;
  openOutcome_ = outcome;
  // Days outside the period get no marks; their span is followed all the same.
  if (!period_.Contains(day)) {
    openMark_ = nullptr;
    return;
  }
  std::vector<Mark>& marks = days_[day];
  marks.push_back({from, from, outcome, ticks});
  openMark_ = &marks.back();
}

void Timeline::ExtendTo(Seconds at) {
  if (!open_) return;
  Day day = DayOf(at);
  while (openDay_ < day) {
    if (openMark_ != nullptr) openMark_->to = kSecondsPerDay;
    Begin(openDay_ + 1, 0, openOutcome_, 0);
  }
  Seconds into = at - StartOf(openDay_);
  if (openMark_ != nullptr && into > openMark_->to) openMark_->to = into;
}

void Timeline::Tick(Seconds at, Outcome outcome) {
  ExtendTo(at);
  if (open_ && outcome == openOutcome_ && DayOf(at) == openDay_) {
    if (openMark_ != nullptr) ++openMark_->ticks;
    return;
  }
  Begin(DayOf(at), at - StartOf(DayOf(at)), outcome, 1);
}

void Timeline::Stop(Seconds at) {
  ExtendTo(at);
  open_ = false;
  openMark_ = nullptr;
}

const std::vector<Mark>& Timeline::Of(Day day) const {
  static const std::vector<Mark> kNone;
  auto found = days_.find(day);
  return found == days_.end() ? kNone : found->second;
}

}  // namespace report
