// The write cycle over real files: opening and closing lines, layout, rotation, failures.
#include "logging/readers/RotatedLogs.h"
#include "logging/writer/Logger.h"
#include "logging/writer/Timestamp.h"
#include "platform/base/Paths.h"
#include "tests/logging/LogFixture.h"

namespace {

// Drives the loggers against real files and reads back the exact bytes: opening and closing lines,
// appending, rotation by size, and lines lost while the log cannot be opened. TLogger adds
// timestamps and the execute and exit lines, while TCustomLogger writes the bare text, which keeps
// the byte arithmetic of the size tests simple. The clock stands still until a test moves it, so
// the name of a rotated file is known in advance. Rotated() works that name out from the current
// path and clock, so its answer changes once either is altered.
class LogWriter : public ::testing::Test {
 protected:
  TempFolder folder;
  FixedClock clock;
  std::string path = folder.PathOf("QUELT.log");

  std::string Rotated() const { return RotatedLogName(path, clock.now); }
};

TEST_F(LogWriter, OpensWithExecuteClosesWithExitAndHoldsNoHandleBetweenLines) {
  {
    TLogger logger(path, clock.Source(), DottedSettings());
    EXPECT_EQ(ReadAll(path), "20.12.2026 8:05:09 Program execute\r\n");
    logger.WriteEntry("Odesilam echo: 127.0.0.1");
    logger.WriteEntry("");
    // The line is in the file when WriteEntry returns, and nobody holds the file.
    EXPECT_TRUE(platform::OpenShareNone(path).IsOpen());
    // At midnight the time part is left out and the 999 milliseconds do not bring it back, so the
    // next lines carry the date alone.
    clock.now = {2026, 12, 21, 0, 0, 0, 999};
    logger.WriteEntry("after midnight");
  }
  EXPECT_EQ(ReadAll(path),
            "20.12.2026 8:05:09 Program execute\r\n"
            "20.12.2026 8:05:09 Odesilam echo: 127.0.0.1\r\n"
            "20.12.2026 8:05:09 \r\n"
            "21.12.2026 after midnight\r\n"
            "21.12.2026 Program exit\r\n");
}

TEST_F(LogWriter, AppendsToAnExistingLog) {
  // Three bytes without a line end: the opening line follows directly, so the fourth byte is the 2
  // of "20.12.2026". A truncated log would start with that 2.
  FillFile(path, 3);
  { TLogger logger(path, clock.Source(), DottedSettings()); }
  EXPECT_EQ(ReadAll(path).substr(0, 4), "xxx2");
}

TEST_F(LogWriter, WriteLineNeedsWriteEnabledAndWriteLineAlwaysDoesNot) {
  TCustomLogger logger(path, clock.Source());
  // Writing is off in a fresh TCustomLogger, so this call does not even create the file.
  logger.WriteLine("not written", true);
  EXPECT_FALSE(Exists(path));
  logger.WriteLineAlways("written", true);
  EXPECT_EQ(ReadAll(path), "written\r\n");
}

// An empty name names no file, not one in the working folder; the mirror of the line to a shown
// viewer is the viewer tests' concern.
TEST_F(LogWriter, EmptyLogFileNameWritesNothing) {
  std::filesystem::path saved = std::filesystem::current_path();
  // A file created by a relative name would land in this empty folder and be found by the last
  // check. The old working folder is restored before the fixture removes this one.
  std::filesystem::current_path(folder.PathOf(""));
  {
    TCustomLogger logger("", clock.Source());
    EXPECT_FALSE(logger.OpenLog());
    logger.WriteLineAlways("nowhere", true);
    // Closing after a failed open must do no harm.
    logger.CloseLog();
  }
  std::filesystem::current_path(saved);
  EXPECT_TRUE(std::filesystem::is_empty(folder.PathOf("")));
}

// The line that reaches 5,000,000 bytes is the last of the rotated file; the next one starts a
// new, empty log with no header.
TEST_F(LogWriter, RotatesAtFiveMillionBytesOrMore) {
  const struct {
    std::size_t sizeAfterLine;
    bool rotates;
  } cases[] = {{4'999'999, false}, {5'000'000, true}, {5'000'001, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sizeAfterLine);
    // The clock does not move between cases, so the last two rotate to the same name; a file left
    // from the earlier one would block the rename.
    std::filesystem::remove(Rotated());
    // For the second case 4,999,991 bytes are laid down and the 9 of the line make exactly
    // 5,000,000, the smallest size that rotates.
    FillFile(path, c.sizeAfterLine - 9);  // "crosses" CR LF: 9 bytes
    TCustomLogger logger(path, clock.Source());
    logger.WriteLineAlways("crosses", false);
    if (!c.rotates) {
      EXPECT_EQ(SizeOf(path), c.sizeAfterLine);
      EXPECT_FALSE(Exists(Rotated()));
      continue;
    }
    ASSERT_TRUE(Exists(Rotated()));
    EXPECT_FALSE(Exists(path));
    std::string rotated = ReadAll(Rotated());
    EXPECT_EQ(rotated.size(), c.sizeAfterLine);
    EXPECT_EQ(rotated.substr(rotated.size() - 9), "crosses\r\n");
    logger.WriteLineAlways("next", false);
    EXPECT_EQ(ReadAll(path), "next\r\n");
  }
}

TEST_F(LogWriter, ClosingLineCanItselfRotate) {
  const std::string execute = "20.12.2026 8:05:09 Program execute\r\n";
  const std::string exit = "20.12.2026 8:05:09 Program exit\r\n";
  // The two lines take 36 and 33 bytes, so the file starts at 4,999,931. The opening line brings
  // it to 4,999,967, still below the limit, and the closing line to exactly 5,000,000.
  FillFile(path, 5'000'000 - execute.size() - exit.size());
  { TLogger logger(path, clock.Source(), DottedSettings()); }
  EXPECT_FALSE(Exists(path));
  std::string rotated = ReadAll(Rotated());
  EXPECT_EQ(rotated.size(), 5'000'000u);
  EXPECT_EQ(rotated.substr(rotated.size() - exit.size()), exit);
}

// A name taken (the clock set back, say) never gets replaced: the log grows on and is moved
// aside after the first later line whose moment gives a free name.
TEST_F(LogWriter, TakenRotationNameKeepsTheLogGrowingUntilARenameSucceeds) {
  FillFile(path, 5'000'000);
  // Kept in a variable because Rotated() gives another name once the clock moves.
  std::string taken = Rotated();
  std::ofstream(taken, std::ios::binary) << "older";
  TCustomLogger logger(path, clock.Source());
  logger.WriteLineAlways("one", false);
  logger.WriteLineAlways("two", false);
  // "one" and "two" add 5 bytes each with their CR LF; both stay in the log although each was
  // followed by a rename that could not succeed.
  EXPECT_EQ(SizeOf(path), 5'000'000u + 10);
  EXPECT_EQ(ReadAll(taken), "older");

  // One second later the name ends in 080510 instead of 080509 and is free, so the next line moves
  // the whole log aside.
  clock.now.second = 10;
  logger.WriteLineAlways("three", false);
  EXPECT_FALSE(Exists(path));
  std::string rotated = ReadAll(Rotated());
  EXPECT_EQ(rotated.substr(5'000'000), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(ReadAll(taken), "older");
}

// The stamp is two-digit year, month, day, then the time: 24 November 2005 20:30:34 gives
// 051124_203034. Only the last extension of the file name gives way to .log, and a dot in a folder
// name, as in "a.d", does not count as one.
TEST(RotatedLogName, ReplacesTheExtensionOfTheFileNameOrAppends) {
  const platform::LocalDateTime at{2005, 11, 24, 20, 30, 34, 0};
  const std::string d(1, platform::kPathDelim);
  const struct {
    std::string path, rotated;
  } cases[] = {
      {"monitor.log", "monitor_051124_203034.log"},
      {"a" + d + "QUELT.ext", "a" + d + "QUELT_051124_203034.log"},
      {"a" + d + "QUELT", "a" + d + "QUELT_051124_203034.log"},
      {"a.d" + d + "QUELT", "a.d" + d + "QUELT_051124_203034.log"},
      {"two.dots.log", "two.dots_051124_203034.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(RotatedLogName(c.path, at), c.rotated) << c.path;
}

// A name that lacks the given base, the six and six digits or the .log ending yields an empty
// stamp.
TEST(RotationStamp, RotatedNamesHaveTheWritersShape) {
  const struct {
    const char* name;
    const char* stamp;
  } cases[] = {
      {"QUELT_PingSrv_260105_120000.log", "260105_120000"},
      {"QUELT_PingSrv_260105_1200.log", ""},
      {"QUELT_PingSrv_26010a_120000.log", ""},
      {"QUELT_PingSrv_260105_120000.txt", ""},
      {"Other_260105_120000.log", ""},
      {"QUELT_PingSrv.log", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RotationStamp(c.name, "QUELT_PingSrv"), c.stamp) << c.name;
}

TEST_F(LogWriter, RotatesAPathWithoutExtension) {
  path = folder.PathOf("QUELT");
  FillFile(path, 4'999'990);
  TCustomLogger logger(path, clock.Source());
  // Ten characters and CR LF: 4,999,990 + 12 = 5,000,002, past the limit.
  logger.WriteLineAlways("0123456789", false);
  EXPECT_EQ(SizeOf(folder.PathOf("QUELT_261220_080509.log")), 5'000'002u);
}

// The line is dropped without a trace and the next one tries again from the start.
TEST_F(LogWriter, LineIsDroppedWhileTheLogCannotBeOpenedAndTheNextOneTriesAgain) {
  // Each case makes the path unopenable with block and usable with unblock; the missing folder
  // needs no blocking, as it is absent from the start.
  const struct {
    const char* name;
    std::string path;
    std::function<void()> block, unblock;
  } cases[] = {
      {"a folder with the log's name", folder.PathOf("folder.log"),
       [&] { std::filesystem::create_directory(folder.PathOf("folder.log")); },
       [&] { std::filesystem::remove(folder.PathOf("folder.log")); }},
      {"a missing folder", folder.PathOf("missing") + platform::kPathDelim + "QUELT.log", [] {},
       [&] { std::filesystem::create_directory(folder.PathOf("missing")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.block();
    TCustomLogger logger(c.path, clock.Source());
    EXPECT_NO_THROW(logger.WriteLineAlways("lost", false));
    c.unblock();
    // The same logger goes on after the failure, and "kept" alone in the file shows that "lost"
    // was not saved up for later.
    logger.WriteLineAlways("kept", false);
    EXPECT_EQ(ReadAll(c.path), "kept\r\n");
  }
}

TEST_F(LogWriter, LineIsMissingWhileAnotherHolderHasTheLogOpen) {
  TCustomLogger logger(path, clock.Source());
  logger.WriteLineAlways("first", false);
  {
    // Can be opened because the logger let go of the file after "first"; the end of the block
    // releases it for "last".
    platform::File holder = platform::OpenShareNone(path);
    ASSERT_TRUE(holder.IsOpen());
    logger.WriteLineAlways("missing", false);
  }
  logger.WriteLineAlways("last", false);
  EXPECT_EQ(ReadAll(path), "first\r\nlast\r\n");
}

}  // namespace
