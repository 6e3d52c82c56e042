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
      // IPv6 hosts, one with its zone, taken as written.
      {"ipv6.log", {"@ipv6.log"}, "ipv6.txt"},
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

using platform::SettingsFromLangInfo;
using platform::SettingsFromLocaleInfo;

const platform::FormatSettings kLinuxC =
    SettingsFromLangInfo({"%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM"});
const platform::FormatSettings kLinuxGerman = SettingsFromLangInfo({"%d.%m.%Y", "%T", "", "", ""});
const platform::FormatSettings kWineEnglish =
    SettingsFromLocaleInfo({"M/d/yyyy", "/", ":", "0", "0", "AM", "PM", "0"});
const platform::FormatSettings kWineGerman =
    SettingsFromLocaleInfo({"d.M.yyyy", ".", ":", "1", "1", "AM", "PM", "0"});

// The same few ticks, written by the real writer under these settings.
void WriteTicks(const ReportFolder& folder, const std::string& name,
                const platform::FormatSettings& settings) {
  platform::LocalDateTime now{2026, 1, 5, 0, 30, 0, 0};
  TLogger log(
      folder.PathOf(name), [&now] { return now; }, settings);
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

const struct {
  const char* name;
  platform::FormatSettings settings;
} kWriters[] = {
    {"C", kLinuxC},
    {"en_US", SettingsFromLangInfo({"%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"})},
    {"de_DE", kLinuxGerman},
    {"cs_CZ", SettingsFromLangInfo({"%-d.%-m.%Y", "%H:%M:%S", "", "", ""})},
    {"Wine en-US", kWineEnglish},
    {"Wine de-DE", kWineGerman},
    {"Wine cs-CZ",
     SettingsFromLocaleInfo({"d. M. yyyy", ". ", ":", "1", "0", "dop.", "odp.", "0"})},
};

// The same events written by the real writer under each locale read back to the same report,
// by a report of that locale and by one of Linux's or Wine's default locale, which recognises
// the format; a C log of days that could be months is named with --locale.
TEST(ReportGolden, LogsOfEveryLocaleGiveTheSameReport) {
  const platform::FormatSettings readers[] = {kLinuxC, kWineEnglish};
  for (const auto& writer : kWriters) {
    ReportFolder folder;
    WriteTicks(folder, "QUELT_PingSrv.log", writer.settings);
    ReportRun own = folder.Run({}, writer.settings);
    EXPECT_EQ(own.err, "") << writer.name;
    EXPECT_EQ(own.out, Expected("locales.txt", own.out)) << writer.name;
    for (const platform::FormatSettings& reader : readers) {
      const bool ambiguous = std::string(writer.name) == "C";
      ReportRun run = folder.Run(
          ambiguous ? std::vector<std::string>{"--locale", "C"} : std::vector<std::string>{},
          reader);
      EXPECT_EQ(run.err, "") << writer.name;
      EXPECT_EQ(run.out, own.out) << writer.name;
    }
  }
}

TEST(ReportGolden, TimestampsOfAnotherFormatAreRecognisedOrRefusedWithTheFormat) {
  const struct {
    const char* what;
    const char* stamps;  // written by the writer of that name in kWriters; else lines of its own
    std::vector<std::string> args;
    platform::FormatSettings reader;
    int status;
    std::string err;  // a part of the messages; empty: none
  } cases[] = {
      // The system's de_DE writes 05.01.2026, Windows 5.1.2026: a German log of either is read.
      {"Windows' German under Linux's",
       "Wine de-DE",
       {"--locale", "de_DE.UTF-8"},
       kLinuxGerman,
       0,
       ""},
      {"Linux's German under Windows'", "de_DE", {"--locale", "de-DE"}, kWineGerman, 0, ""},
      // 01/05/26 is 5 January or 1 May: the report does not guess.
      {"a day that may be a month",
       "C",
       {},
       kWineEnglish,
       1,
       "read as 01/04/27 13:00:00 (C) or 04/01/27 13:00:00 (en_GB), which differ"},
      // Not one line read is no report: the format looked for is named.
      {"no stamp of ours",
       "2026-01-05T00:30:00 Program execute\n",
       {},
       kLinuxC,
       1,
       "not one line could be read: the timestamps were expected as 01/04/27 13:00:00 (this "
       "system's locale)"},
      {"no stamp of the locale named",
       "2026-01-05T00:30:00 Program execute\n",
       {"--locale", "de_DE"},
       kLinuxGerman,
       1,
       "expected as 04.01.2027 13:00:00 (de_DE) or 4.1.2027 13:00:00 (de-DE)"},
  };
  for (const auto& c : cases) {
    ReportFolder folder;
    bool written = false;
    for (const auto& writer : kWriters) {
      if (c.stamps == std::string(writer.name)) {
        WriteTicks(folder, "log.log", writer.settings);
        written = true;
      }
    }
    if (!written) std::ofstream(folder.PathOf("log.log"), std::ios::binary) << c.stamps;
    std::vector<std::string> args = c.args;
    args.push_back("@log.log");
    ReportRun run = folder.Run(args, c.reader);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    if (c.status == 0) {
      EXPECT_EQ(run.out, Expected("locales.txt", run.out)) << c.what;
    }
    if (!c.err.empty()) {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << ": " << run.err;
    }
  }
}

}  // namespace
