#pragma once
// Per-day counters of the days asked for: ticks by outcome and the time not monitored.
#include <array>
#include <map>
#include <string>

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

class DayTable : public TickSink {
 public:
  DayTable(Period period, const LocalZone& zone)
      : period_(period), zone_(zone), start_(period.Start(zone)), end_(period.End(zone)) {}

  void Ticks(const TickRun& run) override;
  void Unmonitored(Seconds from, Seconds to) override;
  void End(Seconds) override {}

  // The counts of a day; zero for a day without any.
  DayCounts Of(Day day) const;

 private:
  DayCounts& At(Day day);

  Period period_;
  const LocalZone& zone_;
  Seconds start_, end_;  // of the period
  std::map<Day, DayCounts> days_;
  Day lastDay_ = 0;
  DayCounts* last_ = nullptr;  // the day counted last: most counts fall on it
};

}  // namespace report
