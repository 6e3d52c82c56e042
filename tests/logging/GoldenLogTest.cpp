// The same events with a fixed clock and the same pictures give the same bytes on every target:
// the file beside this test is the one that both the Linux and the Windows build must write.
#include "logging/writer/Logger.h"
#include "platform/files/common/LocaleMapping.h"
#include "tests/logging/LogFixture.h"

namespace {

TEST(GoldenLog, SameEventsWriteTheSameBytesOnEveryTarget) {
  TempFolder folder;
  FixedClock clock;
  std::string path = folder.PathOf("QUELT.log");
  {
    TLogger logger(path, clock.Source(), DottedSettings());
    logger.WriteEntry("Odesilam echo: 198.51.100.2");
    logger.WriteEntry("An Echo was received");
    logger.WriteEntry("");
    clock.now = {2026, 12, 21, 0, 0, 0, 999};
    logger.WriteEntry("Timeout occurred before a response was received");
  }
  clock.now = {2026, 12, 21, 13, 5, 9, 0};
  {
    TLogger logger(
        path, clock.Source(),
        platform::SettingsFromLocaleInfo({"M/d/yyyy", "/", ":", "0", "0", "AM", "PM", "0"}));
    clock.now.hour = 0;
    logger.WriteEntry("Time-To-Live exceeded for an ICMP response");
  }
  EXPECT_EQ(ReadAll(path), ReadAll(QP_LOGGING_GOLDEN));
}

}  // namespace
