#pragma once
// The outages: runs of consecutive ticks without an echo, from the first such tick to the next
// echo. A run goes on across a restart of the service; the time it was not monitored is kept.
#include <array>
#include <vector>

#include "report/TickStream.h"

namespace report {

struct Outage {
  Seconds start = 0;
  Seconds end = 0;                                  // the next echo; the last line while ongoing
  bool ongoing = false;                             // no echo yet at the last line
  std::array<std::int64_t, kOutcomeCount> ticks{};  // by Outcome; never an echo
  Seconds notMonitored = 0;

  Seconds Duration() const { return end - start; }
};

class Outages : public TickSink {
 public:
  // Outages that overlap the period are kept.
  explicit Outages(Period period) : period_(period) {}

  void Tick(Seconds at, Outcome outcome) override;
  void Unmonitored(Seconds from, Seconds to) override;
  void End(Seconds last) override;

  // In time order.
  const std::vector<Outage>& List() const { return list_; }
  // Longest first; of two as long, the earlier first.
  std::vector<Outage> Longest() const;

 private:
  void Close(Seconds end, bool ongoing);

  Period period_;
  bool open_ = false;
  Outage current_;
  std::vector<Outage> list_;
};

}  // namespace report
