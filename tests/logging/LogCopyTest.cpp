// The copy of the log in the temporary folder, over real files.
#include "logging/readers/WithReaders.h"
#include "logging/writer/Logger.h"
#include "platform/base/Paths.h"
#include "tests/logging/LogFixture.h"

namespace {

// Checks MakeCopy with real files: the tests lay a log into a folder of their own, have a logger
// copy it to the temporary folder, and compare bytes, returned path or error text. The copy takes
// its name from SetLogFileName, so a test that expects a copy calls that first. The logger deletes
// its copy when destroyed, and TearDown clears away one left by a failed test. Each path is built
// from the fields above it, so their declaration order matters.
class LogCopy : public ::testing::Test {
 protected:
  TempFolder folder;
  FixedClock clock;
  // A name of this test's own, so that copies in the shared temporary folder never meet.
  std::string name = "QUELT-" +
                     std::filesystem::path(folder.PathOf("")).parent_path().filename().string() +
                     ".log";
  std::string path = folder.PathOf(name);
  std::string copyPath = platform::TempFolder() + "~" + name + ".txt";

  void TearDown() override { std::filesystem::remove(copyPath); }
};

TEST_F(LogCopy, CopiesTheWholeLogUnderItsTildeNameAndTheLoggerDeletesIt) {
  std::string log = NumberedLines(20000);  // more than one block
  std::ofstream(path, std::ios::binary) << log;
  {
    WithReaders<TCustomLogger> logger(path, clock.Source());
    logger.SetLogFileName(path);
    EXPECT_EQ(logger.MakeCopy(), copyPath);
    EXPECT_EQ(ReadAll(copyPath), log);
    // A later copy overwrites the older one.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "short\r\n";
    EXPECT_EQ(logger.MakeCopy(), copyPath);
    EXPECT_EQ(ReadAll(copyPath), "short\r\n");
  }
  EXPECT_FALSE(Exists(copyPath));
}

TEST_F(LogCopy, MissingLogGivesNoCopyAndNoError) {
  WithReaders<TCustomLogger> logger(path, clock.Source());
  logger.SetLogFileName(path);
  EXPECT_EQ(logger.MakeCopy(), "");
  EXPECT_NO_THROW(logger.OpenCopy());
  EXPECT_FALSE(Exists(copyPath));
}

TEST_F(LogCopy, WithoutCopyNameTheCreateErrorNamesTheTemporaryFolder) {
  std::ofstream(path, std::ios::binary) << "line\r\n";
  WithReaders<TCustomLogger> logger(path, clock.Source());
  try {
    logger.MakeCopy();
    FAIL() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + platform::TempFolder());
  }
  // Both files were released: the log takes its next line.
  logger.WriteLineAlways("next", false);
  EXPECT_EQ(ReadAll(path), "line\r\nnext\r\n");
}

TEST_F(LogCopy, LogHeldElsewhereGivesTheOpenErrorWithTheLogPath) {
  std::ofstream(path, std::ios::binary) << "line\r\n";
  WithReaders<TCustomLogger> logger(path, clock.Source());
  logger.SetLogFileName(path);
  platform::File holder = platform::OpenShareNone(path);
  try {
    logger.MakeCopy();
    FAIL() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file " + path);
  }
}

TEST(CopyFileName, IsTildeFileNameDotTxt) {
  const std::string d(1, platform::kPathDelim);
  // The using declarations make both names readable here.
  struct Probe : TCustomLogger {
    using TCustomLogger::CopyFileName;
    using TCustomLogger::LogFileName;
    using TCustomLogger::TCustomLogger;
  } logger("");
  logger.SetLogFileName("Tools" + d + "monitor.log");
  EXPECT_EQ(logger.LogFileName, "Tools" + d + "monitor.log");
  EXPECT_EQ(logger.CopyFileName, "~monitor.log.txt");
}

}  // namespace
