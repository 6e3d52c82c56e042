// The timeline picture parsed back: well formed, one strip per day, a mark per span of one
// outcome in that outcome's colour, the day's availability beside it, the hours and the legend.
// The picture stays in the build's work folder for a look.
#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "tests/report/ReportFixture.h"

namespace {

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // the text right after the start tag
};

// The elements of an XML text in document order; fails the test where it is not well formed
// (tags that do not nest, attributes without quotes).
std::vector<Element> ParseXml(const std::string& xml) {
  std::vector<Element> elements;
  std::vector<std::string> open;
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at)) {
    std::size_t end = xml.find('>', at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a tag without its end";
      break;
    }
    std::string tag = xml.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag[0] == '?') continue;
    if (tag[0] == '/') {
      EXPECT_TRUE(!open.empty() && open.back() == tag.substr(1)) << "</" << tag << "> unopened";
      if (!open.empty()) open.pop_back();
      continue;
    }
    bool empty = tag.back() == '/';
    if (empty) tag.pop_back();
    Element e;
    std::size_t space = tag.find(' ');
    e.name = tag.substr(0, space);
    while (space != std::string::npos) {
      std::size_t equals = tag.find("=\"", space);
      if (equals == std::string::npos) break;
      std::size_t close = tag.find('"', equals + 2);
      EXPECT_NE(close, std::string::npos) << tag;
      std::string key = tag.substr(space + 1, equals - space - 1);
      e.attributes[key] = tag.substr(equals + 2, close - equals - 2);
      space = tag.find(' ', close);
    }
    e.text = xml.substr(at, xml.find('<', at) - at);
    if (!empty) open.push_back(e.name);
    elements.push_back(e);
  }
  EXPECT_TRUE(open.empty()) << "unclosed <" << (open.empty() ? "" : open.back()) << ">";
  return elements;
}

TEST(SvgTimeline, StripsMarksAndColoursFollowTheTicks) {
  ReportFolder folder;
  folder.Add("midnight.log");
  folder.Add("restart.log");
  std::filesystem::create_directories(QP_REPORT_WORK);
  std::string svg = std::string(QP_REPORT_WORK) + "/midnight.svg";
  ASSERT_EQ(folder.Run({"--svg", svg, "@midnight.log"}).status, 0);
  std::vector<Element> elements = ParseXml(ReadAll(svg));

  std::vector<std::string> days, availability;
  std::vector<std::pair<std::string, std::string>> marks;  // outcome, colour
  int strips = 0, hours = 0, legend = 0;
  for (const Element& e : elements) {
    auto has = [&e](const char* key, const char* value) {
      auto found = e.attributes.find(key);
      return found != e.attributes.end() && found->second == value;
    };
    if (e.name == "g" && has("class", "day")) days.push_back(e.attributes.at("data-date"));
    if (e.name == "g" && has("class", "legend")) ++legend;
    if (e.name == "rect" && has("class", "strip")) ++strips;
    if (e.name == "rect" && has("class", "mark"))
      marks.emplace_back(e.attributes.at("data-outcome"), e.attributes.at("fill"));
    if (e.name == "text" && has("class", "availability")) availability.push_back(e.text);
    if (e.name == "text" && has("class", "hour")) ++hours;
  }
  EXPECT_EQ(days, (std::vector<std::string>{"2026-01-05", "2026-01-06"}));
  EXPECT_EQ(strips, 2);
  EXPECT_EQ(availability, (std::vector<std::string>{"50.00%", "50.00%"}));
  EXPECT_EQ(hours, 25);
  EXPECT_EQ(legend, 6);  // five outcomes and the blank of not monitored
  // Echoes are drawn first. 5 January: the echo, then the time-out to midnight; 6 January: the
  // echoes to the last line, the time-out going on from midnight together with the tick there,
  // the unreachable tick.
  const std::vector<std::pair<std::string, std::string>> expected = {{"echo", "#2ca02c"},
                                                                     {"time-out", "#d62728"},
                                                                     {"echo", "#2ca02c"},
                                                                     {"time-out", "#d62728"},
                                                                     {"unreachable", "#ff7f0e"}};
  EXPECT_EQ(marks, expected);
}

TEST(SvgTimeline, TimeNotMonitoredIsLeftBlank) {
  ReportFolder folder;
  folder.Add("restart.log");
  std::string svg = folder.PathOf("restart.svg");
  ASSERT_EQ(folder.Run({"--svg", svg, "@restart.log"}).status, 0);
  std::vector<std::string> spans;
  for (const Element& e : ParseXml(ReadAll(svg))) {
    if (e.name == "title") spans.push_back(e.text);
  }
  // Each outcome holds until the next tick or until the service stopped; the gaps stay blank.
  const std::vector<std::string> expected = {
      "echo, 1 tick, 08:00:10 to 08:00:20",         "echo, 1 tick, 08:30:10 to 08:30:20",
      "time-out, 1 tick, 08:00:20 to 08:00:30",     "failed attempt, 1 tick, 08:00:30 to 08:00:40",
      "TTL exceeded, 1 tick, 08:10:10 to 08:10:20", "failed attempt, 1 tick, 08:10:20 to 08:10:20"};
  EXPECT_EQ(spans, expected);
}

}  // namespace

namespace {

using namespace report;

// The days and the picture built from ticks in a zone, as the report builds them.
struct Picture {
  explicit Picture(LocalZone rules) : zone(std::move(rules)) {}

  // One tick: its sending line and its outcome.
  void Tick(Seconds at, Outcome outcome) {
    stream.Add({at, LineKind::Sending});
    stream.Add({at, LineKind::Outcome, outcome});
  }
  // What the picture is drawn from, once every tick is in.
  ReportData Finish() {
    stream.Finish();
    ReportData data;
    data.zone = &zone;
    data.from = stream.EarliestLine();
    data.to = stream.LatestLine();
    data.anyLine = true;
    data.days = &days;
    return data;
  }
  std::string Svg(const ReportData& data) const {
    std::ostringstream svg;
    WriteSvg(data, timeline, svg);
    return svg.str();
  }

  LocalZone zone;
  DayTable days{Period{}, zone};
  Timeline timeline{Period{}, zone};
  TickStream stream{zone, {&days, &timeline}};
};

// A host that flaps every few ticks for 130 days, and for a day one that alternates in
// runs narrower than the strip shows: the picture merges them and stays small.
TEST(SvgTimeline, APictureOfAnyLogStaysSmall) {
  Picture picture(LocalZone::Utc());
  const Day first = DayFromDate(2026, 1, 5);
  std::uint32_t random = 12345;
  Seconds at = first * kSecondsPerDay;
  for (int tick = 0; tick < 130 * 8640; ++tick, at += 10) {
    random = random * 1103515245 + 12345;
    bool echo = (random >> 16) % 5 != 0;
    picture.Tick(at, echo ? Outcome::Echo : Outcome::Timeout);
  }
  // A day after them: a time-out every 200 s, lone among echoes, is still shown.
  for (int tick = 0; tick < 8640; ++tick, at += 10) {
    picture.Tick(at, tick % 20 == 0 ? Outcome::Timeout : Outcome::Echo);
  }
  ReportData data = picture.Finish();
  for (Day day = first; day <= data.LastDay(); ++day) {
    EXPECT_LE(picture.timeline.Of(day).size(), static_cast<std::size_t>(Timeline::kSlots)) << day;
  }
  const std::vector<Mark>& last = picture.timeline.Of(data.LastDay());
  EXPECT_TRUE(std::any_of(last.begin(), last.end(),
                          [](const Mark& m) { return m.outcome == Outcome::Timeout; }));
  std::string svg = picture.Svg(data);
  EXPECT_LT(svg.size(), 2000000u);
  std::vector<Element> elements = ParseXml(svg);
  EXPECT_EQ(std::count_if(
                elements.begin(), elements.end(),
                [](const Element& e) { return e.name == "g" && e.attributes.count("data-date"); }),
            131);
}

// The worst a log can do to the picture: for 200 days, outcomes that change every slot of the
// strip, each a run of its own. The slots of every day are widened until it is small.
TEST(SvgTimeline, OutcomesChangingEverySlotForMonthsStillGiveASmallPicture) {
  Picture picture(LocalZone::Utc());
  const Day first = DayFromDate(2026, 1, 5);
  Seconds at = first * kSecondsPerDay;
  for (int slot = 0; slot < 200 * Timeline::kSlots; ++slot, at += Timeline::kSlotSeconds) {
    picture.Tick(at, slot % 2 == 0 ? Outcome::Echo : Outcome::Timeout);
  }
  EXPECT_LT(picture.Svg(picture.Finish()).size(), 2000000u);
  // Still a time-out shown on every day.
  for (Day day = first; day < first + 200; ++day) {
    const std::vector<Mark>& marks = picture.timeline.Of(day);
    EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [](const Mark& m) {
      return m.outcome == Outcome::Timeout;
    })) << day;
  }
}

// Ticks through the hour the clock goes back: a run of one outcome is cut where the offset
// changes, so that the strip still reaches the latest wall-clock time a tick showed, not only
// the last tick's earlier one.
TEST(SvgTimeline, TicksThroughTheRepeatedHourReachTheLatestTimeShown) {
  Picture picture(PragueIn2026());
  const Day day = DayFromDate(2026, 10, 25);
  const Seconds change = 1792890000;  // 03:00 summer time becomes 02:00
  // 01:00 summer time to 02:30 winter time, every 10 minutes.
  for (Seconds at = change - 2 * 3600; at <= change + 30 * 60; at += 600) {
    picture.Tick(at, Outcome::Echo);
  }
  picture.Finish();
  const std::vector<Mark>& marks = picture.timeline.Of(day);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].from, 3600);
  EXPECT_EQ(marks[0].to, 2 * 3600 + 50 * 60);  // the last summer-time tick, 02:50
  EXPECT_EQ(marks[0].ticks, 16);
  EXPECT_EQ(picture.days.Of(day).ticks, 16);
}

}  // namespace
