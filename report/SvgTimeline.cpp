// The timeline picture: one strip per day across 24 hours, a mark per span of one outcome, the
// day's availability beside it, the hours above and a legend below. Plain SVG text.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "report/Report.h"

namespace report {
namespace {

constexpr double kStripLeft = 100, kStripWidth = 960, kRowHeight = 26, kStripHeight = 18;
constexpr double kTop = 64, kWidth = kStripLeft + kStripWidth + 100;

// By Outcome: echo, time-out, unreachable, TTL exceeded, error (counted as failed), failed attempt.
constexpr const char* kColours[kOutcomeCount] = {"#2ca02c", "#d62728", "#ff7f0e",
                                                 "#9467bd", "#404040", "#404040"};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

double XOf(Seconds intoDay) {
  return kStripLeft + kStripWidth * static_cast<double>(intoDay) / kSecondsPerDay;
}

std::string ClockText(Day day, Seconds intoDay) {
  return intoDay >= kSecondsPerDay ? std::string("24:00:00")
                                   : WallClockText(day * kSecondsPerDay + intoDay).substr(11);
}

void WriteMark(std::ostream& out, Day day, double y, const Mark& mark) {
  const char* name = tick::WordsOf(mark.outcome).one;
  // A lone failed tick lasts a fraction of a pixel: marks get a width that shows.
  double minimum = mark.outcome == Outcome::Echo ? 1 : 2;
  double x = XOf(mark.from), width = std::max(XOf(mark.to) - x, minimum);
  if (x + width > kStripLeft + kStripWidth) x = kStripLeft + kStripWidth - width;
  out << "<rect class=\"mark\" data-outcome=\"" << name << "\" x=\"" << Number(x) << "\" y=\""
      << Number(y) << "\" width=\"" << Number(width) << "\" height=\"" << Number(kStripHeight)
      << "\" fill=\"" << kColours[static_cast<int>(mark.outcome)] << "\"><title>" << name
      << (mark.merged ? " and others" : "") << ", "
      << (mark.ticks == 0 ? std::string("going on from the day before")
                          : std::to_string(mark.ticks) + (mark.ticks == 1 ? " tick" : " ticks"))
      << ", " << ClockText(day, mark.from) << " to " << ClockText(day, mark.to)
      << "</title></rect>\n";
}

// The document, its white ground and its title.
void WriteHead(const ReportData& data, double height, std::ostream& out) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(kWidth) << "\" height=\""
      << Number(height) << "\" viewBox=\"0 0 " << Number(kWidth) << ' ' << Number(height)
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      << "<text x=\"" << Number(kStripLeft) << "\" y=\"22\" font-size=\"15\">Availability "
      << (data.anyLine
              ? data.zone->DateTimeText(data.from) + " to " + data.zone->DateTimeText(data.to)
              : std::string("(no line in the period)"))
      << "</text>\n";
}

// The hours above the strips, and their lines behind them: they show where no mark covers them.
void WriteHours(Day count, std::ostream& out) {
  for (int hour = 0; hour <= 24; ++hour) {
    out << "<text class=\"hour\" x=\"" << Number(XOf(hour * 3600)) << "\" y=\"" << Number(kTop - 8)
        << "\" text-anchor=\"middle\" font-size=\"10\">" << hour << "</text>\n";
  }
  out << "<text x=\"" << Number(kStripLeft + kStripWidth + 12) << "\" y=\"" << Number(kTop - 8)
      << "\" font-size=\"10\">available</text>\n";
  if (count == 0) return;
  for (int hour = 0; hour <= 24; ++hour) {
    out << "<line x1=\"" << Number(XOf(hour * 3600)) << "\" y1=\"" << Number(kTop - 4) << "\" x2=\""
        << Number(XOf(hour * 3600)) << "\" y2=\""
        << Number(kTop + count * kRowHeight - (kRowHeight - kStripHeight)) << "\" stroke=\""
        << (hour % 6 == 0 ? "#b0b0b0" : "#e0e0e0") << "\"/>\n";
  }
}

// One day's strip: its date, its marks and its availability.
void WriteStrip(const ReportData& data, const Timeline& timeline, Day day, double y,
                std::ostream& out) {
  double textY = y + kStripHeight - 5;
  out << "<g class=\"day\" data-date=\"" << DateText(day) << "\">\n"
      << "<text x=\"8\" y=\"" << Number(textY) << "\">" << DateText(day) << "</text>\n"
      << "<rect class=\"strip\" x=\"" << Number(kStripLeft) << "\" y=\"" << Number(y)
      << "\" width=\"" << Number(kStripWidth) << "\" height=\"" << Number(kStripHeight)
      << "\" fill=\"none\" stroke=\"#999999\"/>\n";
  // Echoes first, so that the wider marks of the other outcomes stay on top of them.
  for (bool echoes : {true, false}) {
    for (const Mark& mark : timeline.Of(day)) {
      if ((mark.outcome == Outcome::Echo) == echoes) WriteMark(out, day, y, mark);
    }
  }
  out << "<text class=\"availability\" x=\"" << Number(kStripLeft + kStripWidth + 12) << "\" y=\""
      << Number(textY) << "\">" << AvailabilityPercent(data.days->Of(day)) << "</text>\n</g>\n";
}

// Each outcome's colour, and blank for the time not monitored.
void WriteLegend(double top, std::ostream& out) {
  double x = kStripLeft;
  auto legend = [&](const char* name, const char* colour) {
    out << "<g class=\"legend\"><rect x=\"" << Number(x) << "\" y=\"" << Number(top)
        << "\" width=\"14\" height=\"14\" fill=\"" << colour << "\" stroke=\"#999999\"/>"
        << "<text x=\"" << Number(x + 20) << "\" y=\"" << Number(top + 11) << "\">" << name
        << "</text></g>\n";
    x += 150;
  };
  for (Outcome outcome : kShownOutcomes)
    legend(tick::WordsOf(outcome).one, kColours[static_cast<int>(outcome)]);
  legend("not monitored", "#ffffff");
}

}  // namespace

void WriteSvg(const ReportData& data, const Timeline& timeline, std::ostream& out) {
  std::vector<DayStretch> stretches;
  if (data.anyLine) stretches = data.Stretches();
  // A row per day listed, and one per quiet stretch.
  Day count = 0;
  for (const DayStretch& stretch : stretches) count += stretch.listed ? stretch.Count() : 1;
  double legendTop = kTop + count * kRowHeight + 16;
  WriteHead(data, legendTop + 40, out);
  WriteHours(count, out);
  double y = kTop;
  for (const DayStretch& stretch : stretches) {
    if (!stretch.listed) {
      // On white, over the hours' lines.
      out << "<g class=\"quiet\"><rect x=\"0\" y=\"" << Number(y) << "\" width=\"" << Number(kWidth)
          << "\" height=\"" << Number(kStripHeight) << "\" fill=\"#ffffff\"/><text x=\"8\" y=\""
          << Number(y + kStripHeight - 5) << "\">" << QuietText(stretch, "drawn")
          << "</text></g>\n";
      y += kRowHeight;
      continue;
    }
    for (Day day = stretch.first; day <= stretch.last; ++day, y += kRowHeight)
      WriteStrip(data, timeline, day, y, out);
  }
  WriteLegend(legendTop, out);
  out << "</svg>\n";
}

}  // namespace report
