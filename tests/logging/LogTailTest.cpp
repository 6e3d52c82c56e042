// The tail of the log for the viewer, over real files.
#include "logging/Logger.h"
#include "logging/Timestamp.h"
#include "tests/logging/LogFixture.h"

namespace {

class LogTail : public ::testing::Test {
 protected:
  TempFolder folder;
  FixedClock clock;
  std::string path = folder.PathOf("QUELT.log");
  TCustomLogger logger{path, clock.Source()};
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

TEST_F(LogTail, OneLineWithoutCrIsWholeButItsLastTwoBytes) {
  std::ofstream(path, std::ios::binary) << std::string(200'000, 'x');
  std::string text;
  EXPECT_EQ(logger.ReadTail(text), 200'000);
  EXPECT_EQ(text, std::string(199'998, 'x'));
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
