// The report as text (the default) and as CSV.
#include <cstdio>
#include <ostream>

#include "report/Report.h"
#include "tick/DurationText.h"

namespace report {
namespace {

std::string Row(const std::string& label, const DayCounts& c) {
  char text[256];
  std::snprintf(text, sizeof text, "%-10s %7lld %7lld %10lld %12lld %13lld %7lld %10s %14s\n",
                label.c_str(), static_cast<long long>(c.ticks),
                static_cast<long long>(c.Count(Outcome::Echo)),
                static_cast<long long>(c.Count(Outcome::Timeout)),
                static_cast<long long>(c.Count(Outcome::Unreachable)),
                static_cast<long long>(c.Count(Outcome::TtlExceeded)),
                static_cast<long long>(c.Count(Outcome::Failed)), AvailabilityPercent(c).c_str(),
                tick::DurationText(c.notMonitored, tick::DurationForm::Clock).c_str());
  return text;
}

// "2 time-outs, 1 unreachable", and the time not monitored inside the outage.
std::string WhatTheTicksSaid(const Outage& outage) {
  std::string said;
  for (Outcome outcome : kShownOutcomes) {
    std::int64_t n = outage.ticks[static_cast<int>(outcome)];
    if (n == 0) continue;
    if (!said.empty()) said += ", ";
    const tick::OutcomeWords& name = tick::WordsOf(outcome);
    said += std::to_string(n) + ' ' + (n == 1 ? name.one : name.many);
  }
  if (outage.notMonitored > 0)
    said += "; " + tick::DurationText(outage.notMonitored, tick::DurationForm::Clock) +
            " not monitored";
  return said;
}

// What was read and which days were asked for.
void WriteHeading(const ReportData& data, std::ostream& out) {
  out << "Availability report\n";
  out << "Files read: " << data.files << "\n";
  // A limit equal to the default of Period counts as not asked for. With --since 2026-01-05 alone
  // the line reads "2026-01-05 to the last"; with neither it is left out.
  if (data.period.first != Period{}.first || data.period.last != Period{}.last) {
    out << "Days asked for: "
        << (data.period.first != Period{}.first ? DateText(data.period.first) : "the first")
        << " to " << (data.period.last != Period{}.last ? DateText(data.period.last) : "the last")
        << "\n";
  }
  if (data.unreadable > 0) out << "Lines that cannot be read: " << data.unreadable << "\n";
}

// A row per day from the first to the last line covered, and their total.
void WriteDayTable(const ReportData& data, std::ostream& out) {
  char header[256];
  std::snprintf(header, sizeof header, "%-10s %7s %7s %10s %12s %13s %7s %10s %14s\n", "Day",
                "Ticks", "Echoes", "Time-outs", "Unreachable", "TTL exceeded", "Failed",
                "Available", "Not monitored");
  out << header;
  for (const DayStretch& stretch : data.Stretches()) {
    if (!stretch.listed) {
      out << QuietText(stretch, "listed") << "\n";
      continue;
    }
    for (Day day = stretch.first; day <= stretch.last; ++day) {
      out << Row(DateText(day), data.days->Of(day));
    }
  }
  out << Row("Total", data.days->Total());
}

void WriteOutages(const ReportData& data, std::ostream& out) {
  const LocalZone& zone = *data.zone;
  const Outages& outages = *data.outages;
  out << "\nOutages (" << (data.outagesInTimeOrder ? "in time order" : "longest first")
      << "): " << outages.Count() << "\n";
  if (outages.Count() > 0) {
    char header[128];
    std::snprintf(header, sizeof header, "%-19s  %-19s  %9s  %s\n", "Start", "End", "Duration",
                  "What the ticks said");
    out << header;
  }
  outages.ForEach([&](const Outage& outage) {
    char row[128];
    std::snprintf(row, sizeof row, "%-19s  %-19s  %9s  ", zone.DateTimeText(outage.start).c_str(),
                  outage.ongoing ? "ongoing" : zone.DateTimeText(outage.End()).c_str(),
                  tick::DurationText(outage.Duration(), tick::DurationForm::Clock).c_str());
    out << row << WhatTheTicksSaid(outage) << "\n";
  });
}

// The last outcome and since when, and whether the service had stopped.
void WriteCurrentState(const ReportData& data, std::ostream& out) {
  const LocalZone& zone = *data.zone;
  const CurrentState& state = *data.state;
  out << "\nCurrent state: ";
  if (!state.AnyTick()) {
    out << "no tick read\n";
  } else {
    out << tick::WordsOf(state.Last()).one << " since " << zone.DateTimeText(state.Since())
        << ", held "
        << tick::DurationText(state.LastLine() - state.Since(), tick::DurationForm::Clock)
        << " to the last line at " << zone.DateTimeText(state.LastLine()) << "\n";
  }
  if (data.stopped) out << "The service had stopped at the last line (Program exit).\n";
}

}  // namespace

std::string QuietText(const DayStretch& quiet, const char* notShown) {
  return DateText(quiet.first) + " to " + DateText(quiet.last) + ": " +
         std::to_string(quiet.Count()) + " days without a tick, not " + notShown;
}

void WriteText(const ReportData& data, std::ostream& out) {
  WriteHeading(data, out);
  // Without a line in the period, from and to bound no days to list, so the tables are skipped.
  // The heading is already out and still tells of files and unreadable lines.
  if (!data.anyLine) {
    out << "Period covered: none; no line of the log falls in it\n";
    return;
  }
  out << "Period covered: " << data.zone->DateTimeText(data.from) << " to "
      << data.zone->DateTimeText(data.to) << "\n\n";
  WriteDayTable(data, out);
  WriteOutages(data, out);
  WriteCurrentState(data, out);
}

void WriteDaysCsv(const ReportData& data, std::ostream& out) {
  out << "date,ticks,echoes,timeouts,unreachable,ttl_exceeded,failed,availability_percent,"
         "not_monitored_seconds\n";
  if (!data.anyLine) return;
  for (const DayStretch& stretch : data.Stretches(DayTable::kMostQuietCsvDays)) {
    for (Day day = stretch.first; stretch.listed && day <= stretch.last; ++day) {
      DayCounts c = data.days->Of(day);
      out << DateText(day) << ',' << c.ticks << ',' << c.Count(Outcome::Echo) << ','
          << c.Count(Outcome::Timeout) << ',' << c.Count(Outcome::Unreachable) << ','
          << c.Count(Outcome::TtlExceeded) << ',' << c.Count(Outcome::Failed) << ','
          << AvailabilityText(c) << ',' << c.notMonitored << '\n';
    }
  }
}

// Separate from the rows because RunReport writes it before reading the files when outages are
// streamed as they end.
void WriteOutagesCsvHeader(std::ostream& out) {
  out << "start,end,ongoing,duration_seconds,timeouts,unreachable,ttl_exceeded,failed,"
         "not_monitored_seconds\n";
}

// Serves both the streamed rows and WriteOutagesCsv, so the two share one format. Unlike the text,
// an ongoing outage still gets a time in the end column; the "yes" after it marks that end as
// provisional. Durations are bare numbers of seconds.
void WriteOutageCsvRow(const Outage& o, const LocalZone& zone, std::ostream& out) {
  out << zone.DateTimeText(o.start) << ',' << zone.DateTimeText(o.End()) << ','
      << (o.ongoing ? "yes" : "no") << ',' << o.Duration() << ','
      << o.ticks[static_cast<int>(Outcome::Timeout)] << ','
      << o.ticks[static_cast<int>(Outcome::Unreachable)] << ','
      << o.ticks[static_cast<int>(Outcome::TtlExceeded)] << ','
      << o.ticks[static_cast<int>(Outcome::Failed)] << ',' << o.notMonitored << '\n';
}

// Not used for time order, where the rows have gone out during the read and would otherwise appear
// twice.
void WriteOutagesCsv(const ReportData& data, std::ostream& out) {
  WriteOutagesCsvHeader(out);
  data.outages->ForEach([&](const Outage& o) { WriteOutageCsvRow(o, *data.zone, out); });
}

}  // namespace report
