// The tail of the log for the viewer, over real files.
#include "logging/readers/ShownText.h"
#include "logging/readers/WithReaders.h"
#include "logging/writer/Logger.h"
#include "logging/writer/Timestamp.h"
#include "tests/logging/LogFixture.h"

namespace {

class LogTail : public ::testing::Test {
 protected:
  TempFolder folder;
  FixedClock clock;
  std::string path = folder.PathOf("QUELT.log");
  WithReaders<TCustomLogger> logger{path, clock.Source()};
};

// Lines of a given length: "line N" padded with dots.
std::string PaddedLines(int count, std::size_t length) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    std::string line = "line " + std::to_string(i);
    line.resize(length, '.');
    text += line + "\r\n";
  }
  return text;
}

// From the 200th CR from the end: the last 199 lines, the last with a lone CR; a shorter log
// whole, without its final CR LF. Long lines put the 200th CR in an earlier block of the scan.
TEST_F(LogTail, LastLinesOrTheWholeShorterLog) {
  const struct {
    int lines;
    std::size_t length;
    std::string tail;
  } cases[] = {
      {5, 0, "line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5"},
      {199, 0, NumberedLines(198) + "line 199"},
      {200, 0, NumberedLines(199, 2).substr(0, NumberedLines(199, 2).size() - 1)},
      {300, 0, NumberedLines(199, 102).substr(0, NumberedLines(199, 102).size() - 1)},
      {300, 1000, PaddedLines(300, 1000).substr(101 * 1002, 199 * 1002 - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string log = c.length == 0 ? NumberedLines(c.lines) : PaddedLines(c.lines, c.length);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << log;
    std::string text = "unchanged";
    EXPECT_EQ(logger.ReadTail(text), static_cast<std::int32_t>(log.size()));
    EXPECT_EQ(text, c.tail);
  }
}

TEST_F(LogTail, OnlyALineEndGivesAnEmptyText) {
  std::ofstream(path, std::ios::binary) << "\r\n";
  std::string text = "unchanged";
  EXPECT_EQ(logger.ReadTail(text), 2);
  EXPECT_EQ(text, "");
}

// A line longer than a viewer shows is cut, and one of 50 MB costs no more than that.
TEST_F(LogTail, AVeryLongLineIsCut) {
  FillFile(path, 50'000'000);
  std::ofstream(path, std::ios::binary | std::ios::app) << "\r\nlast\r\n";
  std::string text;
  EXPECT_EQ(logger.ReadTail(text), 50'000'008);
  EXPECT_EQ(text, std::string(kLongestShownLine, 'x') + "\r\nlast");
}

// A power cut while lines were appended leaves NULs where they were; the lines written after
// the restart are shown, and so is the part of a line before the NULs.
TEST_F(LogTail, LinesAfterARunOfNulsAreShown) {
  std::string log = NumberedLines(3) + "line 4 cut" + std::string(100'000, '\0') +
                    "Program execute\r\n" + NumberedLines(2, 5);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << log;
  std::string text;
  EXPECT_EQ(logger.ReadTail(text), static_cast<std::int32_t>(log.size()));
  EXPECT_EQ(text, NumberedLines(3) + "line 4 cut\r\nProgram execute\r\nline 5\r\nline 6");
}

// NULs between every byte make many short lines of a few bytes: the text stays within what
// the lines' count would allow.
TEST_F(LogTail, NulsThatCutManyLinesKeepTheTextSmall) {
  std::string log;
  for (int i = 0; i < 2'000'000; ++i) log.append("ab\0", 3);
  log += "\r\nlast\r\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << log;
  std::string text;
  EXPECT_EQ(logger.ReadTail(text), static_cast<std::int32_t>(log.size()));
  EXPECT_LE(text.size(), 2u * 200 * (kLongestShownLine + 2));
  EXPECT_EQ(text.substr(text.size() - 12), "ab\r\nab\r\nlast");
}

TEST_F(LogTail, NoLogGivesNothingAndCreatesAnEmptyOne) {
  std::string text = "unchanged";
  EXPECT_EQ(logger.ReadTail(text), 0);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(SizeOf(path), 0u);
}

TEST_F(LogTail, UnopenableLogGivesNothing) {
  platform::File holder = platform::OpenShareNone(path);
  std::string text = "unchanged";
  EXPECT_EQ(logger.ReadTail(text), 0);
  EXPECT_EQ(text, "unchanged");
}

TEST_F(LogTail, FullLogIsReadAndThenRotated) {
  FillFile(path, 5'000'000 - 8);
  std::ofstream(path, std::ios::binary | std::ios::app) << "\r\nlast\r\n";
  std::string text;
  EXPECT_EQ(logger.ReadTail(text), 5'000'000);
  EXPECT_EQ(text.substr(text.size() - 6), "\r\nlast");
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(SizeOf(RotatedLogName(path, clock.now)), 5'000'000u);
}

}  // namespace
