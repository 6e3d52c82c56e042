// The module's start and tick handlers against real files: QUELT.ini beside this test's own
// executable (in a folder of its own), the log written there, the timer and host they set.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "logging/writer/Logger.h"
#include "platform/base/ModulePath.h"
#include "platform/base/Paths.h"
#include "service/QUELT_PingU.h"

namespace {

std::string Folder() { return platform::ExtractFilePath(platform::ExecutablePath()); }
std::string IniPath() { return Folder() + "QUELT.ini"; }
std::string LogPath() { return platform::ChangeFileExt(platform::ExecutablePath(), ".log"); }

std::vector<std::string> LogLines() {
  std::ifstream file(LogPath(), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(IniPath().c_str());
    std::remove(LogPath().c_str());
  }
  void TearDown() override {
    if (ServiceLogger) Stop();
    std::remove(IniPath().c_str());
    std::remove(LogPath().c_str());
  }

  // Starts with a QUELT.ini holding text (none when text is null).
  void Start(const char* text) {
    if (text != nullptr) std::ofstream(IniPath(), std::ios::binary) << text;
    bool started = true;
    module.ServiceStart(module, started);
    EXPECT_TRUE(started);
  }
  void Stop() {
    bool stopped = true;
    module.ServiceStop(module, stopped);
    EXPECT_TRUE(stopped);
  }

  TServiceApplication application;
  TQUELT_PingSrv module{application};
};

// What the module adds to the INI's number rules (tests/platform/IniNumberTest.cpp): the default
// 10 s for no number, and the period as seconds x 1000 in 32-bit unsigned arithmetic.
TEST_F(ModuleTest, IntervalGivesItsPeriodOrTheDefault) {
  struct Case {
    const char* value;
    std::uint32_t interval;
  };
  const Case cases[] = {
      {"30", 30000},
      {"$1E", 30000},
      {"30s", 10000},  // no number
      {"0", 0},
      {"-2147483648", 0},
      {"-1", 4294966296u},
      {"2147483647", 4294966296u},
      {"4294967", 4294967000u},
      {"4294968", 704},
  };
  for (const Case& c : cases) {
    Start((std::string("[PING]\r\nINTERVAL=") + c.value + "\r\n").c_str());
    EXPECT_EQ(module.Timer->Interval(), c.interval) << "INTERVAL=" << c.value;
    EXPECT_EQ(module.IcmpClient->Host(), "127.0.0.1") << "INTERVAL=" << c.value;
    Stop();
  }
}

// The reply wait: whole seconds from 1 to 5; out of range or no number gives the 5 s it is
// without the key, with or without [MONITOR].
TEST_F(ModuleTest, TimeoutSetsTheReplyWaitFromOneToFiveSeconds) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"[PING]\n", 5000},
      {"[PING]\nTIMEOUT=1\n", 1000},
      {"[PING]\nTIMEOUT=3\n", 3000},
      {"[PING]\nTIMEOUT=$2\n", 2000},
      {"[PING]\nTIMEOUT=5\n", 5000},
      {"[PING]\nTIMEOUT=6\n", 5000},
      {"[PING]\nTIMEOUT=0\n", 5000},
      {"[PING]\nTIMEOUT=-1\n", 5000},
      {"[PING]\nTIMEOUT=2s\n", 5000},
      {"[PING]\nTIMEOUT=1\n[MONITOR]\nDOWNAFTER=2\n", 1000},
  };
  for (const auto& [ini, wait] : cases) {
    Start(ini);
    EXPECT_EQ(module.IcmpClient->ReceiveTimeout(), wait) << ini;
    Stop();
  }
}

TEST_F(ModuleTest, MissingFileSectionOrKeysGiveTheDefaults) {
  const char* files[] = {nullptr, "", "[OTHER]\nIP=192.0.2.9\nINTERVAL=30\n", "[PING]\nDEBUG=1\n"};
  for (const char* text : files) {
    Start(text);
    EXPECT_EQ(module.Timer->Interval(), 10000u) << (text ? text : "(no file)");
    EXPECT_EQ(module.IcmpClient->Host(), "127.0.0.1") << (text ? text : "(no file)");
    Stop();
  }
}

// As the INI reader gives it (its length limit is the reader's, tests/platform/IniFileTest.cpp):
// an empty IP stays empty, a name stays a name.
TEST_F(ModuleTest, HostIsTakenAsWritten) {
  for (const std::string host : {"", "answering.test", "192.0.2.10"}) {
    Start(("[PING]\nIP=" + host + "\nINTERVAL=30\n").c_str());
    EXPECT_EQ(module.IcmpClient->Host(), host);
    EXPECT_EQ(module.Timer->Interval(), 30000u);
    Stop();
  }
}

TEST_F(ModuleTest, StartOpensTheLogArmsTheTimerAndReleasesTheReader) {
  Start("[PING]\nINTERVAL=1\nDEBUG=257\n");
  EXPECT_TRUE(module.Timer->Enabled());
  EXPECT_EQ(module.ConfigFile, nullptr);
  EXPECT_EQ(module.Debug(), 1);  // the low byte
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_TRUE(LogLines()[0].ends_with(" Program execute"));
  Stop();
  EXPECT_FALSE(module.Timer->Enabled());
  EXPECT_EQ(ServiceLogger, nullptr);
  ASSERT_EQ(LogLines().size(), 2u);
  EXPECT_TRUE(LogLines()[1].ends_with(" Program exit"));
}

TEST_F(ModuleTest, TickAfterTheStopWritesAndSendsNothing) {
  Start("[PING]\nIP=192.0.2.250\n");
  Stop();
  std::uint16_t sequence = module.IcmpClient->NextSequence();
  module.TimerTimer(*module.Timer);
  EXPECT_EQ(LogLines().size(), 2u);
  EXPECT_EQ(module.IcmpClient->NextSequence(), sequence);
}

TEST_F(ModuleTest, EachReplyKindWritesItsMessage) {
  const std::pair<ReplyKind, const char*> cases[] = {
      {ReplyEcho, "An Echo was received"},
      {ReplyError, "An error has occurred"},
      {ReplyTimeout, "Timeout occurred before a response was received"},
      {ReplyUnreachable, "The address for the ICMP message is not available"},
      {ReplyTtlExceeded, "Time-To-Live exceeded for an ICMP response"},
  };
  Start("[PING]\nINTERVAL=0\n");
  for (const auto& [kind, message] : cases) {
    TReplyStatus status{};
    status.Kind = kind;
    module.IcmpClientReply(*module.IcmpClient, status);
    EXPECT_TRUE(LogLines().back().ends_with(std::string(" ") + message)) << message;
  }
  EXPECT_EQ(LogLines().size(), 6u);
}

// /install lets the service write the metrics file's folder when it is not the executable's own.
TEST_F(ModuleTest, TheMetricsFolderIsWritableUnderTheInstalledService) {
  const std::string elsewhere =
      platform::kPathDelim == '/' ? "/srv/metrics/" : "C:\\srv\\metrics\\";
  const std::string sub = std::string("sub") + platform::kPathDelim;
  struct Case {
    std::string ini;
    std::vector<std::string> folders;
  };
  const Case cases[] = {
      {"[PING]\nIP=192.0.2.10\n", {}},
      {"[MONITOR]\nDOWNAFTER=2\n", {}},
      {"[MONITOR]\nMETRICS=quelt.prom\n", {}},
      {"[MONITOR]\nMETRICS=" + elsewhere + "quelt.prom\n", {elsewhere}},
      {"[MONITOR]\nMETRICS=" + sub + "quelt.prom\n", {Folder() + sub}},
      // Without the section METRICS is not read at all.
      {"[PING]\nMETRICS=" + elsewhere + "quelt.prom\n", {}},
  };
  for (const Case& c : cases) {
    std::ofstream(IniPath(), std::ios::binary) << c.ini;
    EXPECT_EQ(module.WritableFolders(platform::RequiredExecutablePath()), c.folders) << c.ini;
  }
}

}  // namespace
