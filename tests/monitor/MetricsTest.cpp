#include "monitor/Metrics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "monitor/HostMonitor.h"
#include "monitor/IsoTime.h"
#include "monitor/MetricsFile.h"
#include "tests/support/TempFolder.h"

namespace {

using monitor::Outcome;
using std::chrono::microseconds;

TEST(MetricsText, WritesEveryFamilyWithItsHelpTypeAndHostLabel) {
  monitor::Metrics m;
  m.host = "192.0.2.10";
  m.SetRttBounds({1000, 2000});
  m.Count(Outcome::Echo, 1'766'246'297'123, microseconds(1500));
  m.Count(Outcome::Timeout, 1'766'246'307'000, microseconds(0));
  m.stateChanges = 1;
  m.up = false;
  m.stateSinceMs = 1'766'246'307'000;
  m.intervalMs = 10'000;
  m.timeoutMs = 2000;
  std::string buckets =
      "quelt_ping_rtt_seconds_bucket{host=\"192.0.2.10\",le=\"0.001\"} 0\n"
      "quelt_ping_rtt_seconds_bucket{host=\"192.0.2.10\",le=\"0.002\"} 1\n";
  EXPECT_EQ(monitor::MetricsText(m),
            "# HELP quelt_ping_up Whether the host is up (1) or down (0) by its thresholds.\n"
            "# TYPE quelt_ping_up gauge\n"
            "quelt_ping_up{host=\"192.0.2.10\"} 0\n"
            "# HELP quelt_ping_probes_total Ticks since the service started.\n"
            "# TYPE quelt_ping_probes_total counter\n"
            "quelt_ping_probes_total{host=\"192.0.2.10\"} 2\n"
            "# HELP quelt_ping_outcomes_total Ticks since the service started, by outcome.\n"
            "# TYPE quelt_ping_outcomes_total counter\n"
            "quelt_ping_outcomes_total{host=\"192.0.2.10\",outcome=\"echo\"} 1\n"
            "quelt_ping_outcomes_total{host=\"192.0.2.10\",outcome=\"timeout\"} 1\n"
            "quelt_ping_outcomes_total{host=\"192.0.2.10\",outcome=\"unreachable\"} 0\n"
            "quelt_ping_outcomes_total{host=\"192.0.2.10\",outcome=\"ttl_exceeded\"} 0\n"
            "quelt_ping_outcomes_total{host=\"192.0.2.10\",outcome=\"error\"} 0\n"
            "quelt_ping_outcomes_total{host=\"192.0.2.10\",outcome=\"failed\"} 0\n"
            "# HELP quelt_ping_rtt_seconds Round trips of the echoes, from the send to the "
            "arrival.\n"
            "# TYPE quelt_ping_rtt_seconds histogram\n" +
                buckets +
                "quelt_ping_rtt_seconds_bucket{host=\"192.0.2.10\",le=\"+Inf\"} 1\n"
                "quelt_ping_rtt_seconds_sum{host=\"192.0.2.10\"} 0.0015\n"
                "quelt_ping_rtt_seconds_count{host=\"192.0.2.10\"} 1\n"
                "# HELP quelt_ping_last_rtt_seconds The round trip of the last echo.\n"
                "# TYPE quelt_ping_last_rtt_seconds gauge\n"
                "quelt_ping_last_rtt_seconds{host=\"192.0.2.10\"} 0.0015\n"
                "# HELP quelt_ping_state_changes_total Changes between up and down since the "
                "service started.\n"
                "# TYPE quelt_ping_state_changes_total counter\n"
                "quelt_ping_state_changes_total{host=\"192.0.2.10\"} 1\n"
                "# HELP quelt_ping_state_since_seconds Unix time of the current state's first "
                "tick, or of the start.\n"
                "# TYPE quelt_ping_state_since_seconds gauge\n"
                "quelt_ping_state_since_seconds{host=\"192.0.2.10\"} 1766246307\n"
                "# HELP quelt_ping_last_probe_seconds Unix time of the last tick's outcome.\n"
                "# TYPE quelt_ping_last_probe_seconds gauge\n"
                "quelt_ping_last_probe_seconds{host=\"192.0.2.10\"} 1766246307\n"
                "# HELP quelt_ping_interval_seconds The interval between ticks.\n"
                "# TYPE quelt_ping_interval_seconds gauge\n"
                "quelt_ping_interval_seconds{host=\"192.0.2.10\"} 10\n"
                "# HELP quelt_ping_timeout_seconds The longest wait for a tick's answer.\n"
                "# TYPE quelt_ping_timeout_seconds gauge\n"
                "quelt_ping_timeout_seconds{host=\"192.0.2.10\"} 2\n");
}

// The default bounds, 0.0001 s times 2^(k/4) to the microsecond, keep those of 0.0001 s
// doubling that alerts and dashboards may name (le="0.1024").
TEST(MetricsText, WritesTheDefaultBoundsToTheMicrosecond) {
  monitor::Metrics m;
  std::string text = monitor::MetricsText(m);
  EXPECT_EQ(m.rttBounds.size(), 65u);
  for (const char* bound : {"0.0001", "0.000119", "0.000141", "0.000168", "0.0002", "0.005382",
                            "0.1024", "5.510899", "6.5536"}) {
    EXPECT_NE(
        text.find(std::string("quelt_ping_rtt_seconds_bucket{host=\"\",le=\"") + bound + "\"} 0\n"),
        std::string::npos)
        << bound;
  }
}

// BUCKETS= is taken whole or not at all.
TEST(MetricsText, ReadsBucketBoundsInSecondsOrNone) {
  using Bounds = std::optional<std::vector<std::int64_t>>;
  const std::pair<const char*, Bounds> cases[] = {
      {"0.001,0.002,0.5", Bounds{{1000, 2000, 500000}}},
      {" 0.001 ,\t2e-3, 1 ", Bounds{{1000, 2000, 1000000}}},
      {"0.0000015", Bounds{{2}}},  // to the microsecond
      {"", std::nullopt},
      {"0.002,0.001", std::nullopt},  // not ascending
      {"0.001,0.001", std::nullopt},  // nor after rounding
      {"0.001,0.0010001", std::nullopt},
      {"0.001,,0.002", std::nullopt},
      {"0.001,0.002,", std::nullopt},
      {"0,0.001", std::nullopt},
      {"-0.001,0.001", std::nullopt},
      {"0.0000004", std::nullopt},  // no microsecond
      {"0.001s", std::nullopt},
      {"0,001", std::nullopt},
      {"+0.1", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e300", std::nullopt},
  };
  for (const auto& [text, bounds] : cases) EXPECT_EQ(monitor::ParseRttBounds(text), bounds) << text;
}

TEST(MetricsText, HasNoLastRoundTripBeforeTheFirstEcho) {
  monitor::Metrics m;
  m.Count(Outcome::Failed, 1000, microseconds(0));
  // The family is left out whole, help lines included, since a value of 0 would read as a real
  // round trip.
  EXPECT_EQ(monitor::MetricsText(m).find("quelt_ping_last_rtt_seconds"), std::string::npos);
}

// A bucket holds the round trips up to and including its bound; beyond the last only +Inf.
TEST(MetricsText, CountsARoundTripInTheFirstBucketItFits) {
  struct Case {
    std::int64_t us;
    std::size_t bucket;  // 65: only +Inf
  } cases[] = {{0, 0}, {100, 0}, {101, 1}, {119, 1}, {120, 2}, {6'553'600, 64}, {6'553'601, 65}};
  for (const Case& c : cases) {
    monitor::Metrics m;
    m.Count(Outcome::Echo, 0, microseconds(c.us));
    for (std::size_t i = 0; i < m.rttBuckets.size(); ++i)
      EXPECT_EQ(m.rttBuckets[i], i == c.bucket ? 1u : 0u) << c.us << " us, bucket " << i;
    EXPECT_EQ(m.rttCount, 1u);
  }
}

TEST(MetricsText, EscapesTheHostAsTheFormatSays) {
  // Backslash, quote and line feed each become a two-character escape; the UTF-8 letter in the
  // next line passes unchanged.
  EXPECT_EQ(monitor::EscapedLabelValue("a\\b\"c\nd"), "a\\\\b\\\"c\\nd");
  EXPECT_EQ(monitor::EscapedLabelValue("h\xc3\xa9te"), "h\xc3\xa9te");
  // A byte of a code page that is no UTF-8 would make the whole file unreadable.
  EXPECT_EQ(monitor::EscapedLabelValue("h\xe9te"), "h\xEF\xBF\xBDte");
  // These three bytes would encode the surrogate U+D800, which UTF-8 does not allow. Each byte is
  // replaced by its own U+FFFD, so three come out.
  EXPECT_EQ(monitor::EscapedLabelValue("\xed\xa0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The names in a folder, in the order the file system gives them, which is not fixed. A comparison
// with more than one name would have to sort them first.
std::vector<std::string> Names(const TempFolder& folder, const std::string& sub = {}) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.PathOf(sub)))
    names.push_back(entry.path().filename().string());
  return names;
}

// Writes twice to the same path, so the second write has to replace an existing file. An empty
// string is the result of a write that succeeded.
TEST(MetricsFile, ReplacesTheFileWholeAndLeavesNothingElse) {
  TempFolder folder;
  std::string path = folder.PathOf("quelt.prom");
  EXPECT_EQ(monitor::WriteMetricsFile(path, "first\n"), "");
  EXPECT_EQ(monitor::WriteMetricsFile(path, "second\n"), "");
  EXPECT_EQ(ReadAll(path), "second\n");
  // The temporary file must be gone, having been renamed to the final name.
  EXPECT_EQ(Names(folder), std::vector<std::string>{"quelt.prom"});
  // A collector that picks up *.prom files must not read the temporary one while it is half
  // written.
  EXPECT_FALSE(monitor::MetricsTempPath(path).ends_with(".prom"));
}

TEST(MetricsFile, AFailedWriteSaysWhyAndLeavesNothingBehind) {
  TempFolder folder;
  // No folder: nothing can be made.
  EXPECT_NE(monitor::WriteMetricsFile(folder.PathOf("missing/quelt.prom"), "x\n"), "");
  // A folder at the file's name: the temporary file is written, the rename fails.
  std::filesystem::create_directory(folder.PathOf("taken.prom"));
  std::string failure = monitor::WriteMetricsFile(folder.PathOf("taken.prom"), "x\n");
  // The message has to name the path, so that the reader of the log can tell which file is meant.
  EXPECT_NE(failure.find("taken.prom"), std::string::npos) << failure;
  // The folder in the way is all that is left: the temporary file was removed after the failed
  // rename, and the next line checks that nothing was moved into the folder either.
  EXPECT_EQ(Names(folder), std::vector<std::string>{"taken.prom"});
  EXPECT_TRUE(Names(folder, "taken.prom").empty());
}

// One call of the monitor's log callback, copied so that it can be checked after the ticks.
struct Entry {
  platform::EventLevel level;
  std::uint32_t id;
  std::string text;
  std::vector<platform::EventField> fields;
};

// The value of the first field with this name, or "(none)", which makes a missing field visible in
// a failed comparison.
std::string Field(const Entry& entry, const std::string& name) {
  for (const auto& field : entry.fields)
    if (field.name == name) return field.value;
  return "(none)";
}

TEST(HostMonitor, AnnouncesEachChangeOnceInTheLogAndToTheHook) {
  std::vector<Entry> entries;
  std::vector<monitor::ChangeNotice> announced;
  monitor::HostMonitor host(
      {{2, 1}, "", "", {}, 2000}, "answering.test", 1000, 1'000'000,
      [&](platform::EventLevel level, std::uint32_t id, const std::string& text,
          const std::vector<platform::EventField>& fields) {
        entries.push_back({level, id, text, fields});
      },
      [&](const monitor::ChangeNotice& change) { announced.push_back(change); });
  const char* timeout = "Timeout occurred before a response was received";
  host.Tick(1'010'000, 1'010'001, Outcome::Echo, "An Echo was received", microseconds(300));
  host.Tick(1'020'000, 1'022'000, Outcome::Timeout, timeout, microseconds(0));
  // A failed attempt's text is a system text of two lines on Windows.
  host.Tick(1'030'000, 1'030'005, Outcome::Failed, "Socket Error # 11001\r\nHost not found.\r\n",
            microseconds(0));
  host.Tick(1'040'000, 1'042'000, Outcome::Timeout, timeout, microseconds(0));
  host.Tick(1'150'000, 1'150'001, Outcome::Echo, "An Echo was received", microseconds(250));

  ASSERT_EQ(entries.size(), 2u);
  ASSERT_EQ(announced.size(), 2u);
  std::string downSince = monitor::IsoLocalTime(1020), upSince = monitor::IsoLocalTime(1150);
  EXPECT_EQ(entries[0].level, platform::EventLevel::Warning);
  EXPECT_EQ(entries[0].id, monitor::kHostDownEvent);
  EXPECT_EQ(entries[0].text,
            "The host answering.test is down: no echo since " + downSince + ", 2 ticks in a row.");
  EXPECT_EQ(Field(entries[0], "QUELT_HOST"), "answering.test");
  EXPECT_EQ(Field(entries[0], "QUELT_STATE"), "down");
  EXPECT_EQ(Field(entries[0], "MESSAGE_ID"), monitor::kHostDownMessageId);
  EXPECT_EQ(entries[1].level, platform::EventLevel::Information);
  EXPECT_EQ(entries[1].id, monitor::kHostUpEvent);
  EXPECT_EQ(entries[1].text,
            "The host answering.test is up again since " + upSince + ", after 2 min 10 s down.");
  EXPECT_EQ(Field(entries[1], "QUELT_STATE"), "up");
  EXPECT_EQ(Field(entries[1], "MESSAGE_ID"), monitor::kHostUpMessageId);

  EXPECT_EQ(announced[0].state, "down");
  EXPECT_EQ(announced[0].host, "answering.test");
  EXPECT_EQ(announced[0].since, downSince);
  EXPECT_EQ(announced[0].previousSeconds, 20);  // up from the start at 1000 s
  EXPECT_EQ(announced[0].outcome, "Socket Error # 11001 Host not found.");
  EXPECT_EQ(announced[1].state, "up");
  EXPECT_EQ(announced[1].previousSeconds, 130);
  EXPECT_EQ(announced[1].outcome, "An Echo was received");

  const monitor::Metrics& m = host.Figures();
  EXPECT_EQ(m.probes, 5u);
  EXPECT_EQ(m.stateChanges, 2u);
  EXPECT_TRUE(m.up);
  EXPECT_EQ(m.stateSinceMs, 1'150'000);  // the tick's start
  EXPECT_EQ(m.lastProbeMs, 1'150'001);   // its outcome's arrival
  EXPECT_EQ(m.timeoutMs, 2000u);
  EXPECT_EQ(m.outcomes[static_cast<int>(Outcome::Timeout)], 2u);
  EXPECT_EQ(m.outcomes[static_cast<int>(Outcome::Failed)], 1u);
  EXPECT_EQ(m.rttSumMicroseconds, 550);
}

TEST(HostMonitor, ReportsAFailingMetricsFileOncePerStreak) {
  TempFolder folder;
  std::string path = folder.PathOf("quelt.prom");
  std::filesystem::create_directory(path);  // a folder in the way: every write fails
  std::vector<Entry> entries;
  monitor::HostMonitor host(
      {{3, 1}, "", path, {}, 5000}, "h", 1000, 0,
      [&](platform::EventLevel level, std::uint32_t id, const std::string& text,
          const std::vector<platform::EventField>& fields) {
        entries.push_back({level, id, text, fields});
      },
      {});
  host.Tick(1000, 1000, Outcome::Echo, "", microseconds(1));
  host.Tick(2000, 2000, Outcome::Echo, "", microseconds(1));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, platform::EventLevel::Error);
  EXPECT_EQ(entries[0].text.rfind("The metrics file cannot be written: ", 0), 0u);
  EXPECT_EQ(Field(entries[0], "QUELT_HOST"), "h");
  std::filesystem::remove(path);
  host.Tick(3000, 3000, Outcome::Echo, "", microseconds(1));
  EXPECT_NE(ReadAll(path).find("quelt_ping_probes_total{host=\"h\"} 3\n"), std::string::npos);
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  host.Tick(4000, 4000, Outcome::Echo, "", microseconds(1));
  host.Tick(5000, 5000, Outcome::Echo, "", microseconds(1));
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"quelt.prom"});
}

}  // namespace
