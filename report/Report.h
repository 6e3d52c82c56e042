#pragma once
// One report: the files read, the model built from their lines, and the outputs written from it.
#include <iosfwd>
#include <string>

#include "platform/files/LocalClock.h"
#include "report/CurrentState.h"
#include "report/DayTable.h"
#include "report/Outages.h"
#include "report/ReportOptions.h"
#include "report/Timeline.h"

namespace report {

// What the outputs are written from.
struct ReportData {
  Period period;
  const LocalZone* zone = nullptr;
  std::size_t files = 0;
  std::string host;             // the host the ticks pinged ("a, b" when it changed); empty: none
  std::int64_t unreadable = 0;  // lines that could not be read
  bool anyLine = false;         // in the period
  Seconds from = 0, to = 0;     // the period covered: first and last line within the days asked
  bool stopped = false;         // the service had stopped at the last line
  const DayTable* days = nullptr;
  const Outages* outages = nullptr;
  bool outagesInTimeOrder = false;
  const CurrentState* state = nullptr;

  // The days of the period covered.
  Day FirstDay() const { return zone->DayOf(from); }
  Day LastDay() const { return zone->DayOf(to); }
  // Those days as the text, the page and the picture list them.
  std::vector<DayStretch> Stretches(Day mostQuiet = DayTable::kMostQuietDays) const {
    return days->Stretches(FirstDay(), LastDay(), mostQuiet);
  }
};

// What a quiet stretch's line says: "2026-01-06 to 2083-01-04: 20817 days without a tick, not
// listed" (or the word given in place of "listed").
std::string QuietText(const DayStretch& quiet, const char* notShown);

void WriteText(const ReportData& data, std::ostream& out);
void WriteDaysCsv(const ReportData& data, std::ostream& out);
void WriteOutagesCsv(const ReportData& data, std::ostream& out);
// The outages' CSV in parts, for outages written as they end.
void WriteOutagesCsvHeader(std::ostream& out);
void WriteOutageCsvRow(const Outage& outage, const LocalZone& zone, std::ostream& out);
void WriteSvg(const ReportData& data, const Timeline& timeline, std::ostream& out);
void WriteHtml(const ReportData& data, const Timeline& timeline, std::ostream& out);

// Reads the files the options name (the log at defaultLog when they name none) with timestamps
// of these settings in this zone, and writes what they ask for: the text or CSV to out, messages to
// err after program's name. The exit status: 0, or 1 when a file cannot be read or written (out
// included), or when the picture or the page would replace a file the report reads.
int RunReport(const ReportOptions& options, const platform::FormatSettings& settings,
              const LocalZone& zone, const std::string& defaultLog, const std::string& program,
              std::ostream& out, std::ostream& err);

}  // namespace report
