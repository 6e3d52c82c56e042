#pragma once
// The outages: runs of consecutive ticks without an echo, from the first such tick to the next
// echo. A run goes on across a restart of the service; the time it was not monitored is kept.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>

#include "report/TickStream.h"

namespace report {

// Small, as a log of a flapping host holds hundreds of thousands of them.
struct Outage {
  Seconds start = 0;
  std::uint32_t duration = 0;  // to the next echo; to the last line while ongoing
  std::array<std::uint32_t, kOutcomeCount> ticks{};  // by Outcome; never an echo
  std::uint32_t notMonitored = 0;
  bool ongoing = false;  // no echo yet at the last line

  Seconds Duration() const { return duration; }
  Seconds End() const { return start + duration; }
};

class Outages : public TickSink {
 public:
  // Outages that overlap the period are kept; with a handler, handed to it as they end instead.
  using Handler = std::function<void(const Outage&)>;
  Outages(Period period, const LocalZone& zone, Handler handler = nullptr)
      : start_(period.Start(zone)), end_(period.End(zone)), handler_(std::move(handler)) {}

  void Tick(Seconds at, Outcome outcome) override;
  void Unmonitored(Seconds from, Seconds to) override;
  void End(Seconds last) override;

  // In time order, or longest first after OrderLongestFirst.
  const std::deque<Outage>& List() const { return list_; }
  // Longest first; of two as long, the earlier first.
  void OrderLongestFirst();

 private:
  void Close(Seconds end, bool ongoing);

  Seconds start_, end_;  // of the period
  Handler handler_;
  bool open_ = false;
  Outage current_;
  std::deque<Outage> list_;  // grows without copying what it holds
};

}  // namespace report
