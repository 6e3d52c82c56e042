// The report over small fixture logs, one per behaviour, compared exactly with the text and CSV
// beside them. The same run under Wine checks that the Windows build prints the same.
#include <fstream>

#include "logging/writer/Logger.h"
#include "platform/files/common/LocaleMapping.h"
#include "tests/report/ReportFixture.h"

namespace {

TEST(ReportGolden, EachBehaviourGivesItsTextAndCsv) {
  const struct {
    const char* fixture;
    std::vector<std::string> args;
    const char* expected;
    report::LocalZone zone = report::LocalZone::Utc();
  } cases[] = {
      // An outage across midnight, whose first tick of the new day carries the date alone.
      {"midnight.log", {"@midnight.log"}, "midnight.txt"},
      {"midnight.log", {"--csv", "days", "@midnight.log"}, "midnight-days.csv"},
      {"midnight.log", {"--csv=outages", "@midnight.log"}, "midnight-outages.csv"},
      // Only the days asked for; the outage that reaches into them is listed whole.
      {"midnight.log", {"--since", "2026-01-06", "@midnight.log"}, "midnight-since.txt"},
      {"midnight.log", {"--until=2026-01-05", "@midnight.log"}, "midnight-until.txt"},
      // A stop and a crash inside one outage, and ticks without an outcome.
      {"restart.log", {"@restart.log"}, "restart.txt"},
      {"restart.log",
       {"--csv", "outages", "--order", "time", "@restart.log"},
       "restart-outages.csv"},
      // A log with its rotated siblings, named or found beside it, read in time order.
      {"rotated", {}, "rotated.txt"},
      {"rotated", {"--log", "@QUELT_PingSrv.log"}, "rotated.txt"},
      {"rotated",
       {"@QUELT_PingSrv.log", "@QUELT_PingSrv_260105_120000.log",
        "@QUELT_PingSrv_260105_110000.log"},
       "rotated.txt"},
      // Outages longest first or in time order; the last one still going on.
      {"outages.log", {"@outages.log"}, "outages.txt"},
      {"outages.log", {"--csv", "outages", "--order", "time", "@outages.log"}, "outages-time.csv"},
      // Torn and foreign lines are counted and left out.
      {"torn.log", {"@torn.log"}, "torn.txt"},
      // A clock set back across midnight, and files named later one first: every tick counts.
      {"setback.log", {"@setback.log"}, "setback.txt"},
      {"unordered", {"@later.log", "@earlier.log"}, "unordered.txt"},
      // The repeated hour of autumn: the outage from 02:40 summer time to 02:20 winter time
      // lasts 40 minutes, and the day 25 hours.
      {"autumn.log", {"@autumn.log"}, "autumn.txt", PragueIn2026()},
      {"autumn.log",
       {"--csv", "outages", "--order", "time", "@autumn.log"},
       "autumn-outages.csv",
       PragueIn2026()},
      // One tick dated decades later: the days between are one line, not a row each.
      {"forged.log", {"@forged.log"}, "forged.txt"},
  };
  for (const auto& c : cases) {
    ReportFolder folder;
    folder.Add(c.fixture);
    ReportRun run = folder.Run(c.args, FixtureSettings(), c.zone);
    EXPECT_EQ(run.status, 0) << c.expected << ": " << run.err;
    EXPECT_EQ(run.out, Expected(c.expected, run.out)) << c.expected;
  }
}

TEST(ReportGolden, TornAndForeignLinesAreNamedByFileAndLine) {
  ReportFolder folder;
  folder.Add("torn.log");
  ReportRun run = folder.Run({"@torn.log"});
  for (const char* line : {"torn.log:3: ", "torn.log:5: ", "torn.log:6: ", "torn.log:10: "}) {
    EXPECT_NE(run.err.find(line), std::string::npos) << line << " in " << run.err;
  }
  EXPECT_EQ(run.err.find("torn.log:4: "), std::string::npos) << run.err;
}

// The same events written by the real writer under each locale read back to the same report.
TEST(ReportGolden, LogsOfEveryLocaleGiveTheSameReport) {
  using platform::SettingsFromLangInfo;
  using platform::SettingsFromLocaleInfo;
  const struct {
    const char* name;
    platform::FormatSettings settings;
  } locales[] = {
      {"C", SettingsFromLangInfo({"%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM"})},
      {"en_US", SettingsFromLangInfo({"%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"})},
      {"de_DE", SettingsFromLangInfo({"%d.%m.%Y", "%T", "", "", ""})},
      {"cs_CZ", SettingsFromLangInfo({"%-d.%-m.%Y", "%H:%M:%S", "", "", ""})},
      {"Wine en-US", SettingsFromLocaleInfo({"M/d/yyyy", "/", ":", "0", "0", "AM", "PM", "0"})},
      {"Wine cs-CZ",
       SettingsFromLocaleInfo({"d. M. yyyy", ".", ":", "1", "0", "dop.", "odp.", "0"})},
  };
  for (const auto& locale : locales) {
    ReportFolder folder;
    platform::LocalDateTime now{2026, 1, 5, 0, 30, 0, 0};
    {
      TLogger log(
          folder.PathOf("QUELT_PingSrv.log"), [&now] { return now; }, locale.settings);
      auto tick = [&](int hour, int minute, const char* outcome) {
        now.hour = hour, now.minute = minute;
        log.WriteEntry("Odesilam echo: 198.51.100.2");
        log.WriteEntry(outcome);
      };
      tick(0, 30, "An Echo was received");
      tick(12, 0, "Timeout occurred before a response was received");  // noon
      tick(13, 5, "An Echo was received");
      now = {2026, 1, 6, 0, 0, 0, 500};  // the date alone
      log.WriteEntry("Odesilam echo: 198.51.100.2");
      now.second = 1;
      log.WriteEntry("An Echo was received");
    }
    ReportRun run = folder.Run({}, locale.settings);
    EXPECT_EQ(run.err, "") << locale.name;
    EXPECT_EQ(run.out, Expected("locales.txt", run.out)) << locale.name;
  }
}

}  // namespace
