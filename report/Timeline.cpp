#include "report/Timeline.h"

#include <algorithm>
#include <array>

#include "report/DayTable.h"

namespace report {

void MergeMarks(std::vector<Mark>& marks, std::size_t keep, int slots) {
  const int kSlots = slots;
  const Seconds kSlot = kSecondsPerDay / slots;
  std::vector<std::array<Seconds, kOutcomeCount>> held(kSlots);
  std::vector<std::int64_t> ticks(kSlots);
  std::size_t merging = marks.size() - std::min(keep, marks.size());
  for (std::size_t i = 0; i < merging; ++i) {
    const Mark& mark = marks[i];
    Seconds from = std::clamp<Seconds>(mark.from, 0, kSecondsPerDay - 1);
    // A span that ends where it began still shows.
    Seconds to = std::clamp<Seconds>(std::max(mark.to, mark.from + 1), from + 1, kSecondsPerDay);
    ticks[from / kSlot] += mark.ticks;
    for (Seconds at = from; at < to;) {
      Seconds slotEnd = (at / kSlot + 1) * kSlot;
      Seconds until = std::min(to, slotEnd);
      held[at / kSlot][static_cast<int>(mark.outcome)] += until - at;
      at = until;
    }
  }
  std::vector<Mark> merged;
  for (int slot = 0; slot < kSlots; ++slot) {
    const auto& slotHeld = held[slot];
    // Any outcome other than an echo is shown: an outage must not hide among echoes.
    int shown = -1;
    for (int i = 1; i < kOutcomeCount; ++i) {
      if (slotHeld[i] > 0 && (shown < 0 || slotHeld[i] > slotHeld[shown])) shown = i;
    }
    if (shown < 0 && slotHeld[0] > 0) shown = 0;
    if (shown < 0) continue;
    Outcome outcome = static_cast<Outcome>(shown);
    Seconds from = slot * kSlot;
    if (!merged.empty() && merged.back().outcome == outcome && merged.back().to == from) {
      merged.back().to = from + kSlot;
      merged.back().ticks += ticks[slot];
    } else {
      merged.push_back({from, from + kSlot, outcome, ticks[slot], true});
    }
  }
  merged.insert(merged.end(), marks.begin() + static_cast<std::ptrdiff_t>(merging), marks.end());
  marks.swap(merged);
}

void Timeline::Begin(Day day, Seconds from, Outcome outcome, std::int64_t ticks) {
  // A day left with more marks than its strip can show has them merged.
  if (open_ && openDay_ != day) {
    auto left = days_.find(openDay_);
    if (left != days_.end() && left->second.size() > kSlots) MergeMarks(left->second, 0);
  }
  open_ = true;
  openDay_ = day;
  openOutcome_ = outcome;
  // Days outside the period get no marks; their span is followed all the same.
  if (!period_.Contains(day)) {
    openMark_ = nullptr;
    return;
  }
  std::vector<Mark>& marks = days_[day];
  // Memory stays bounded within a day too; the growing mark is kept as it is.
  if (marks.size() >= 2 * kSlots) MergeMarks(marks, 0);
  marks.push_back({from, from, outcome, ticks, false});
  openMark_ = &marks.back();
}

void Timeline::ExtendTo(Seconds wallClock) {
  if (!open_) return;
  Day day = WallClockDay(wallClock);
  // Across a quiet stretch, which the picture does not draw, the outcome goes on only where it
  // ends: a day's mark each would cost memory and time for every day of decades.
  if (day - openDay_ - 1 > DayTable::kMostQuietDays) {
    if (openMark_ != nullptr) openMark_->to = kSecondsPerDay;
    Begin(day, 0, openOutcome_, 0);
  }
  while (openDay_ < day) {
    if (openMark_ != nullptr) openMark_->to = kSecondsPerDay;
    Begin(openDay_ + 1, 0, openOutcome_, 0);
  }
  Seconds into = wallClock - openDay_ * kSecondsPerDay;
  if (openMark_ != nullptr && into > openMark_->to) openMark_->to = std::min(into, kSecondsPerDay);
}

void Timeline::Ticks(const TickRun& run) {
  Seconds wallClock = zone_.WallClock(run.first);
  ExtendTo(wallClock);
  Day day = zone_.DayOf(run.first);
  if (open_ && run.outcome == openOutcome_ && day == openDay_) {
    if (openMark_ != nullptr) openMark_->ticks += run.count;
  } else {
    Begin(day, wallClock - day * kSecondsPerDay, run.outcome, run.count);
  }
  // Under one offset the wall clock only moves on: the last tick reaches furthest.
  ExtendTo(zone_.WallClock(run.last));
}

void Timeline::Stop(Seconds at) {
  ExtendTo(zone_.WallClock(at));
  open_ = false;
  openMark_ = nullptr;
}

void Timeline::End(Seconds last) {
  Stop(last);
  std::size_t total = 0;
  for (auto& [day, marks] : days_) {
    if (marks.size() > kSlots) MergeMarks(marks, 0);
    total += marks.size();
  }
  // Many days full of marks: wider slots for all of them, until the picture is small again.
  for (int slots = kSlots / 2; total > kMostMarks && slots >= kFewestSlots; slots /= 2) {
    total = 0;
    for (auto& [day, marks] : days_) {
      MergeMarks(marks, 0, slots);
      total += marks.size();
    }
  }
}

const std::vector<Mark>& Timeline::Of(Day day) const {
  static const std::vector<Mark> kNone;
  auto found = days_.find(day);
  return found == days_.end() ? kNone : found->second;
}

}  // namespace report
