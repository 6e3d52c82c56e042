#pragma once
// The marks of the timeline picture: per day, the spans in which the ticks said one outcome. A
// tick's outcome holds until the next tick, until monitoring stopped, or until the last line;
// a span is cut at midnight and goes on in the next day's strip. A day with more spans than its
// strip can show has its narrow spans merged, so that the picture stays small for any log.
#include <map>
#include <vector>

#include "report/TickStream.h"

namespace report {

struct Mark {
  Seconds from = 0;  // wall-clock seconds into its day
  Seconds to = 0;
  Outcome outcome = Outcome::Echo;
  std::int64_t ticks = 0;  // ticks that began in it
  bool merged = false;     // spans of several outcomes, shown as the one that held longest
};

class Timeline : public TickSink {
 public:
  // The strip is cut into this many slots of what it can show: 2 of its 960 pixels each.
  static constexpr int kSlots = 480;
  static constexpr Seconds kSlotSeconds = kSecondsPerDay / kSlots;
  // The marks of all days together at most, for a picture below 2 MB, while the slots can still
  // be halved down to 15 a day (96 minutes each).
  static constexpr std::size_t kMostMarks = 8000;
  static constexpr int kFewestSlots = 15;

  Timeline(Period period, const LocalZone& zone) : period_(period), zone_(zone) {}

  void Ticks(const TickRun& run) override;
  void Unmonitored(Seconds from, Seconds) override { Stop(from); }
  void End(Seconds last) override;

  // The marks of a day, in time order; none for a day without any.
  const std::vector<Mark>& Of(Day day) const;

 private:
  void ExtendTo(Seconds wallClock);
  void Stop(Seconds at);
  void Begin(Day day, Seconds from, Outcome outcome, std::int64_t ticks);

  Period period_;
  const LocalZone& zone_;
  std::map<Day, std::vector<Mark>> days_;
  bool open_ = false;  // the last mark is still growing
  Day openDay_ = 0;
  Outcome openOutcome_ = Outcome::Echo;
  Mark* openMark_ = nullptr;
};

// Merges the marks of a day (all but its last `keep`) into runs of `slots` slots a day: each
// slot shows the outcome other than an echo that held longest in it, an echo where only echoes
// held, nothing where nothing did.
void MergeMarks(std::vector<Mark>& marks, std::size_t keep, int slots = Timeline::kSlots);

}  // namespace report
