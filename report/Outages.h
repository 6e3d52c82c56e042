#pragma once
// The outages: runs of consecutive ticks without an echo, from the first such tick to the next
// echo. A run goes on across a restart of the service; the time it was not monitored is kept.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/Files.h"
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

// The order in which outages are listed.
enum class OutageOrder { Time, LongestFirst };

class Outages : public TickSink {
 public:
  // Outages that overlap the period are kept; with a handler, handed to it as they end instead.
  using Handler = std::function<void(const Outage&)>;
  Outages(Period period, const LocalZone& zone, OutageOrder order = OutageOrder::Time,
          Handler handler = nullptr);
  ~Outages() override;
  Outages(const Outages&) = delete;
  Outages& operator=(const Outages&) = delete;

  void Ticks(const TickRun& run) override;
  void Unmonitored(Seconds from, Seconds to) override;
  void End(Seconds last) override;

  std::size_t Count() const { return count_; }
  // Each outage kept, in the order asked for (longest first: of two as long, the earlier first).
  void ForEach(const std::function<void(const Outage&)>& each) const;

  // Outages held in memory at most: more go to a temporary file in runs of this many, each in
  // the order asked for, so that memory stays flat whatever the log holds.
  static constexpr std::size_t kHeld = 16384;

 private:
  void Close(Seconds end, bool ongoing);
  void Keep(const Outage& outage);
  void SortHeld();
  bool SpillHeld();
  // Reads count outages of the file from the outage at index on; false when it cannot.
  bool ReadSpilled(std::size_t index, Outage* into, std::size_t count) const;

  Seconds start_, end_;  // of the period
  OutageOrder order_;
  Handler handler_;
  bool open_ = false;
  Outage current_;
  std::size_t count_ = 0;
  std::vector<Outage> held_;
  mutable platform::File spill_;
  std::vector<std::size_t> runs_;  // the number of outages in each run of the file
  bool sorted_ = false;            // held_ is in the order asked for
};

}  // namespace report
