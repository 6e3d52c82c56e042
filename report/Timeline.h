#pragma once
// The marks of the timeline picture: per day, the spans in which the ticks said one outcome. A
// tick's outcome holds until the next tick, until monitoring stopped, or until the last line;
// a span is cut at midnight and goes on in the next day's strip.
#include <map>
#include <vector>

#include "report/TickStream.h"

namespace report {

struct Mark {
  Seconds from = 0;  // seconds into its day
  Seconds to = 0;
  Outcome outcome = Outcome::Echo;
  std::int64_t ticks = 0;  // ticks that began in it
};

class Timeline : public TickSink {
 public:
  explicit Timeline(Period period) : period_(period) {}

  void Tick(Seconds at, Outcome outcome) override;
  void Unmonitored(Seconds from, Seconds) override { Stop(from); }
  void End(Seconds last) override { Stop(last); }

  // The marks of a day, in time order; none for a day without any.
  const std::vector<Mark>& Of(Day day) const;

 private:
  void ExtendTo(Seconds at);
  void Stop(Seconds at);
  void Begin(Day day, Seconds from, Outcome outcome, std::int64_t ticks);

  Period period_;
  std::map<Day, std::vector<Mark>> days_;
  bool open_ = false;  // the last mark is still growing
  Day openDay_ = 0;
  Outcome openOutcome_ = Outcome::Echo;
  Mark* openMark_ = nullptr;
};

}  // namespace report
