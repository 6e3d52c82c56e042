// Arbitrary log text through the report: lines read under one of the writer's locales, the model
// built from them and every output written. Input: one byte choosing the locale, then the log.
// Besides what the sanitizers catch, the counters must add up and no time may be negative.
#include <cstdint>
#include <sstream>
#include <string_view>

#include "report/Report.h"
#include "tests/fuzz/Require.h"

namespace {

platform::FormatSettings Locale(std::uint8_t choice) {
  platform::FormatSettings s;  // m/d/yy, 24-hour
  switch (choice % 4) {
    case 1:  // 01/05/2026 01:05:09 PM
      s.shortDateFormat = "mm/dd/yyyy";
      s.twelveHour = s.hourLeadingZero = true;
      break;
    case 2:  // 05.01.2026 13:05:09
      s.shortDateFormat = "dd/mm/yyyy";
      s.dateSeparator = '.';
      s.hourLeadingZero = true;
      break;
    case 3:  // 2026/1/5 dop. 1:05:09, designator first
      s.shortDateFormat = "yyyy/m/d";
      s.twelveHour = s.designatorFirst = true;
      s.timeAmString = "dop.";
      s.timePmString = "odp.";
      break;
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace report;
  Period period;
  LocalZone zone = LocalZone::Utc();
  DayTable days(period, zone);
  Outages outages(period, zone);
  CurrentState state;
  Timeline timeline(period, zone);
  TickStream stream(zone, {&days, &outages, &state, &timeline});
  LineParser parser(Locale(data[0]), zone);
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    LogLine parsed;
    if (parser.Parse(line, parsed)) stream.Add(parsed);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  stream.Finish();

  ReportData model;
  model.zone = &zone;
  model.from = stream.EarliestLine();
  model.to = stream.LatestLine();
  // Whatever the dates: the outputs list a row per day only where the days are not quiet.
  model.anyLine = stream.AnyLine() && model.from <= model.to;
  model.days = &days;
  model.outages = &outages;
  model.state = &state;
  std::int64_t listedTicks = 0;
  for (const DayStretch& stretch : model.anyLine ? model.Stretches() : std::vector<DayStretch>{}) {
    Require(stretch.listed || stretch.Count() > DayTable::kMostQuietDays, "a quiet stretch");
    for (Day day = stretch.first; stretch.listed && day <= stretch.last; ++day) {
      DayCounts c = days.Of(day);
      std::int64_t sum = 0;
      for (std::int64_t n : c.outcomes) sum += n;
      Require(sum == c.ticks, "the outcomes add up to the ticks");
      Require(c.notMonitored >= 0 && c.notMonitored <= kSecondsPerDay,
              "a day's time not monitored");
      for (const Mark& mark : timeline.Of(day))
        Require(mark.from >= 0 && mark.from <= mark.to && mark.to <= kSecondsPerDay, "a mark");
      listedTicks += c.ticks;
    }
  }
  Require(!model.anyLine || listedTicks == days.Total().ticks, "every tick on a day listed");
  outages.ForEach([](const Outage& outage) {
    Require(outage.Duration() >= 0 && outage.notMonitored >= 0, "an outage's times");
    Require(outage.ticks[static_cast<int>(Outcome::Echo)] == 0, "no echo in an outage");
  });
  std::ostringstream out;
  WriteText(model, out);
  WriteDaysCsv(model, out);
  WriteOutagesCsv(model, out);
  WriteSvg(model, timeline, out);
  return 0;
}
