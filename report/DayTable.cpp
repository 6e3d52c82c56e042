#include "report/DayTable.h"

#include <algorithm>
#include <cstdio>

namespace report {

void DayCounts::Add(const DayCounts& other) {
  ticks += other.ticks;
  for (int i = 0; i < kOutcomeCount; ++i) outcomes[i] += other.outcomes[i];
  notMonitored += other.notMonitored;
}

std::int64_t AvailabilityHundredths(const DayCounts& counts) {
  if (counts.ticks == 0) return -1;
  std::int64_t echoes = counts.Count(Outcome::Echo);
  // Doubling both sides adds half a unit before the division: 2 echoes in 3 ticks give 40003 / 6 =
  // 6667.
  std::int64_t hundredths = (echoes * 20000 + counts.ticks) / (2 * counts.ticks);
  // 100.00 and 0.00 say every tick and no tick had its echo: rounding must not claim either.
  if (echoes < counts.ticks) hundredths = std::min<std::int64_t>(hundredths, 9999);
  // One echo in 30000 ticks would otherwise round to 0.
  if (echoes > 0) hundredths = std::max<std::int64_t>(hundredths, 1);
  return hundredths;
}

std::string AvailabilityText(const DayCounts& counts) {
  std::int64_t hundredths = AvailabilityHundredths(counts);
  if (hundredths < 0) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return text;
}

std::string AvailabilityPercent(const DayCounts& counts) {
  std::string text = AvailabilityText(counts);
  return text.empty() ? "-" : text + "%";
}

DayCounts& DayTable::At(Day day) {
  if (last_ == nullptr || day != lastDay_) {
    // Creates zero counters for a new day; map nodes never move, so the pointer survives later
    // insertions.
    last_ = &days_[day];
    lastDay_ = day;
  }
  return *last_;
}

void DayTable::Ticks(const TickRun& run) {
  if (!period_.Contains(run.day)) return;
  DayCounts& counts = At(run.day);
  counts.ticks += run.count;
  counts.outcomes[static_cast<int>(run.outcome)] += run.count;
  total_.ticks += run.count;
  total_.outcomes[static_cast<int>(run.outcome)] += run.count;
}

void DayTable::Unmonitored(Seconds from, Seconds to) {
  from = std::max(from, start_);
  to = std::min(to, end_);
  if (from < to) total_.notMonitored += to - from;
  // Split at every midnight between.
  while (from < to) {
    Day day = zone_.DayOf(from);
    Seconds until = std::min(to, zone_.StartOf(day + 1));
    if (until <= from) until = to;  // rules that make no sense: the rest in this day
    At(day).notMonitored += until - from;
    from = until;
    // Many whole days ahead: kept as one stretch, so that a stop of years costs nothing.
    Day lastDay = zone_.DayOf(to);
    if (from < to && lastDay - (day + 1) > kMostQuietDays) {
      Seconds whole = zone_.StartOf(lastDay);
      if (whole > from) {
        unmonitoredDays_.push_back({day + 1, lastDay - 1, false});
        from = whole;
      }
    }
  }
}

DayCounts DayTable::Of(Day day) const {
  auto found = days_.find(day);
  DayCounts counts = found == days_.end() ? DayCounts{} : found->second;
  for (const DayStretch& whole : unmonitoredDays_) {
    if (day >= whole.first && day <= whole.last)
      counts.notMonitored += zone_.StartOf(day + 1) - zone_.StartOf(day);
  }
  return counts;
}

std::vector<DayStretch> DayTable::Stretches(Day first, Day last, Day mostQuiet) const {
  std::vector<DayStretch> stretches;
  auto list = [&](Day from, Day to) {
    if (!stretches.empty() && stretches.back().listed && stretches.back().last + 1 == from) {
      stretches.back().last = to;
    } else {
      stretches.push_back({from, to, true});
    }
  };
  // From one listed day to the next: the days between are listed, or quiet when too many.
  Day previous = first;
  list(first, first);
  auto next = [&](Day day) {
    if (day - previous - 1 > mostQuiet) {
      stretches.push_back({previous + 1, day - 1, false});
    } else if (day - previous > 1) {
      list(previous + 1, day - 1);
    }
    list(day, day);
    previous = day;
  };
  for (auto it = days_.upper_bound(first); it != days_.end() && it->first < last; ++it) {
    if (it->second.ticks > 0) next(it->first);
  }
  if (last > first) next(last);
  return stretches;
}

}  // namespace report
