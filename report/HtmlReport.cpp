// The report as one web page: everything inline (the style, the timeline picture), nothing
// fetched and no script, so that the file alone can be mailed, archived or opened offline.
#include <ostream>
#include <sstream>
#include <string>

#include "report/Report.h"
#include "tick/DurationText.h"

namespace report {
namespace {

// Wide enough for the picture at a desktop's width; on a phone the picture and the tables scroll
// sideways in their own boxes while the text around them wraps.
constexpr const char* kStyle = R"(body{margin:0 auto;padding:8px 16px 24px;max-width:1200px;
font-family:sans-serif;font-size:16px;line-height:1.4;color:#202020;background:#ffffff}
h1{font-size:1.5em;margin:.4em 0;overflow-wrap:anywhere}
h2{font-size:1.2em;margin:1.2em 0 .4em}
p{margin:.3em 0}
.scroll{overflow-x:auto;-webkit-overflow-scrolling:touch}
.timeline svg{display:block;width:100%;min-width:860px;height:auto}
table{border-collapse:collapse;font-variant-numeric:tabular-nums}
th,td{padding:3px 10px;border-bottom:1px solid #dddddd;text-align:right;white-space:nowrap}
th:first-child,td:first-child,#outages th:nth-child(2),#outages td:nth-child(2){text-align:left}
thead th{border-bottom:2px solid #999999}
tfoot th,tfoot td{border-top:2px solid #999999;font-weight:bold}
tr.ongoing td{font-style:italic}
@media (max-width:600px){body{padding:4px 8px 16px;font-size:15px}th,td{padding:3px 6px}}
)";

// Text from the log (the host) as HTML text.
std::string Escaped(const std::string& text) {
  // Works on one input character at a time, so the ampersand of an entity just added is not
  // escaped again. Both quote characters are covered, which lets the result stand in an attribute
  // value as well as in element text. Other bytes pass through unchanged.
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string PeriodText(const ReportData& data) {
  // The two ends are used only when a line was found; the title and the summary share this text.
  return data.anyLine
             ? data.zone->DateTimeText(data.from) + " to " + data.zone->DateTimeText(data.to)
             : std::string("no line of the log in the period");
}

void WriteHead(const ReportData& data, std::ostream& out) {
  // The host is escaped once here, because the title goes into both the head and the visible
  // heading.
  std::string title = data.host.empty() ? std::string("Availability report")
                                        : "Availability of " + Escaped(data.host);
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << title << ", " << PeriodText(data) << "</title>\n"
      << "<style>\n"
      << kStyle << "</style>\n</head>\n<body>\n"
      << "<h1>" << title << "</h1>\n";
}

void WriteSummary(const ReportData& data, std::ostream& out) {
  out << "<p class=\"period\">Period covered: " << PeriodText(data) << "</p>\n";
  // A default Period marks an end that was not asked for. With only a first day given, the line
  // reads from that date to "the last"; with neither end given it is left out.
  if (data.period.first != Period{}.first || data.period.last != Period{}.last) {
    out << "<p>Days asked for: "
        << (data.period.first != Period{}.first ? DateText(data.period.first) : "the first")
        << " to " << (data.period.last != Period{}.last ? DateText(data.period.last) : "the last")
        << "</p>\n";
  }
  out << "<p>Files read: " << data.files << "</p>\n";
  if (data.unreadable > 0) out << "<p>Lines that cannot be read: " << data.unreadable << "</p>\n";
}

// The picture as the SVG writer makes it, without its XML declaration, which HTML does not take.
void WriteTimeline(const ReportData& data, const Timeline& timeline, std::ostream& out) {
  std::ostringstream svg;
  WriteSvg(data, timeline, svg);
  std::string picture = svg.str();
  // Cuts through the first line break. If there is none, npos + 1 wraps to 0 and nothing is
  // erased.
  if (picture.compare(0, 5, "<?xml") == 0) picture.erase(0, picture.find('\n') + 1);
  out << "<div class=\"scroll timeline\">\n" << picture << "</div>\n";
}

void WriteDayCells(const std::string& tag, const std::string& label, const DayCounts& c,
                   std::ostream& out) {
  out << '<' << tag << '>' << label << "</" << tag << '>';
  auto cell = [&](const std::string& text) { out << "<td>" << text << "</td>"; };
  cell(std::to_string(c.ticks));
  for (Outcome outcome : kShownOutcomes) cell(std::to_string(c.Count(outcome)));
  cell(AvailabilityPercent(c));
  cell(tick::DurationText(c.notMonitored, tick::DurationForm::Clock));
}

void WriteDays(const ReportData& data, std::ostream& out) {
  out << "<h2>Days</h2>\n";
  if (!data.anyLine) {
    out << "<p>No line of the log falls in the period.</p>\n";
    return;
  }
  out << "<div class=\"scroll\">\n<table id=\"days\">\n<thead><tr><th>Day</th><th>Ticks</th>"
         "<th>Echoes</th><th>Time-outs</th><th>Unreachable</th><th>TTL exceeded</th>"
         "<th>Failed</th><th>Available</th><th>Not monitored</th></tr></thead>\n<tbody>\n";
  for (const DayStretch& stretch : data.Stretches()) {
    if (!stretch.listed) {
      out << "<tr class=\"quiet\"><td colspan=\"9\">" << QuietText(stretch, "listed")
          << "</td></tr>\n";
      continue;
    }
    for (Day day = stretch.first; day <= stretch.last; ++day) {
      out << "<tr>";
      WriteDayCells("td", DateText(day), data.days->Of(day), out);
      out << "</tr>\n";
    }
  }
  out << "</tbody>\n<tfoot><tr>";
  WriteDayCells("th", "Total", data.days->Total(), out);
  out << "</tr></tfoot>\n</table>\n</div>\n";
}

void WriteOutages(const ReportData& data, std::ostream& out) {
  const Outages& outages = *data.outages;
  out << "<h2>Outages (" << (data.outagesInTimeOrder ? "in time order" : "longest first")
      << "): " << outages.Count() << "</h2>\n";
  if (outages.Count() == 0) return;
  out << "<div class=\"scroll\">\n<table id=\"outages\">\n<thead><tr><th>Start</th><th>End</th>"
         "<th>Duration</th><th>Time-outs</th><th>Unreachable</th><th>TTL exceeded</th>"
         "<th>Failed</th><th>Not monitored</th></tr></thead>\n<tbody>\n";
  outages.ForEach([&](const Outage& o) {
    out << (o.ongoing ? "<tr class=\"ongoing\">" : "<tr>") << "<td>"
        << data.zone->DateTimeText(o.start) << "</td><td>"
        << (o.ongoing ? "ongoing" : data.zone->DateTimeText(o.End())) << "</td><td>"
        << tick::DurationText(o.Duration(), tick::DurationForm::Clock) << "</td>";
    for (Outcome outcome :
         {Outcome::Timeout, Outcome::Unreachable, Outcome::TtlExceeded, Outcome::Failed}) {
      out << "<td>" << o.ticks[static_cast<int>(outcome)] << "</td>";
    }
    out << "<td>" << tick::DurationText(o.notMonitored, tick::DurationForm::Clock)
        << "</td></tr>\n";
  });
  out << "</tbody>\n</table>\n</div>\n";
}

void WriteState(const ReportData& data, std::ostream& out) {
  const CurrentState& state = *data.state;
  out << "<h2>Current state</h2>\n<p class=\"state\">";
  if (!state.AnyTick()) {
    out << "No tick read.";
  } else {
    out << "<strong>" << tick::WordsOf(state.Last()).one << "</strong> since "
        << data.zone->DateTimeText(state.Since()) << ", held "
        << tick::DurationText(state.LastLine() - state.Since(), tick::DurationForm::Clock)
        << " to the last line at " << data.zone->DateTimeText(state.LastLine()) << '.';
  }
  out << "</p>\n";
  if (data.stopped) out << "<p>The service had stopped at the last line (Program exit).</p>\n";
}

}  // namespace

// WriteHead leaves the html and body elements open and the last statement closes them, so it has
// to come first; the sections between write complete elements of their own and do not depend on
// one another.
void WriteHtml(const ReportData& data, const Timeline& timeline, std::ostream& out) {
  WriteHead(data, out);
  WriteSummary(data, out);
  WriteTimeline(data, timeline, out);
  WriteDays(data, out);
  WriteOutages(data, out);
  WriteState(data, out);
  out << "</body>\n</html>\n";
}

}  // namespace report
