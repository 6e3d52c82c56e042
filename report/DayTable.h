#pragma once
// Per-day counters of the days asked for: ticks by outcome and the time not monitored.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "report/TickStream.h"

namespace report {

struct DayCounts {
  std::int64_t ticks = 0;
  std::array<std::int64_t, kOutcomeCount> outcomes{};  // by Outcome
  Seconds notMonitored = 0;

  std::int64_t Count(Outcome outcome) const { return outcomes[static_cast<int>(outcome)]; }
  void Add(const DayCounts& other);
};

// Echoes per tick in hundredths of a percent, rounded half up, but 10000 only when every tick had
// its echo and 0 only when none had; -1 without ticks. Whole numbers, so that both targets print
// the same.
std::int64_t AvailabilityHundredths(const DayCounts& counts);
// The same as text with two decimals ("66.67"); empty without ticks.
std::string AvailabilityText(const DayCounts& counts);
// For people: "66.67%", or "-" without ticks.
std::string AvailabilityPercent(const DayCounts& counts);

// Days in a row that the outputs list one by one, or a quiet stretch they do not.
struct DayStretch {
  Day first = 0;
  Day last = 0;
  bool listed = true;
  Day Count() const { return last - first + 1; }
};

class DayTable : public TickSink {
 public:
  // More days in a row than this without a tick (a stop of months, or one line dated decades
  // off by a clock or by hand) are a quiet stretch: the text, the page and the picture say so in
  // one line instead of a row per day, so that one date cannot make them huge.
  static constexpr Day kMostQuietDays = 31;
  // The CSV of the days is data for a spreadsheet: it lists every day of any stop that can have
  // been, and leaves out only a stretch longer than ten years.
  static constexpr Day kMostQuietCsvDays = 3660;

  DayTable(Period period, const LocalZone& zone)
      : period_(period), zone_(zone), start_(period.Start(zone)), end_(period.End(zone)) {}

  void Ticks(const TickRun& run) override;
  void Unmonitored(Seconds from, Seconds to) override;
  void End(Seconds) override {}

  // The counts of a day; zero for a day without any.
  DayCounts Of(Day day) const;
  // The counts of all days together.
  const DayCounts& Total() const { return total_; }
  // The days from first to last in stretches, in order: a day with a tick is always listed, and
  // so are first and last; more than mostQuiet days without a tick between are a quiet stretch.
  std::vector<DayStretch> Stretches(Day first, Day last, Day mostQuiet = kMostQuietDays) const;

 private:
  DayCounts& At(Day day);

  Period period_;
  const LocalZone& zone_;
  Seconds start_, end_;  // of the period
  std::map<Day, DayCounts> days_;
  // Whole days not monitored, beyond a quiet stretch's length in a row: one entry, not a counter
  // each.
  std::vector<DayStretch> unmonitoredDays_;
  DayCounts total_;
  Day lastDay_ = 0;
  DayCounts* last_ = nullptr;  // the day counted last: most counts fall on it
};

}  // namespace report
