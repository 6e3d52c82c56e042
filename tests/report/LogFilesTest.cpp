// Which files a report reads and how their lines are handed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "report/LogFiles.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace report;

std::vector<std::pair<std::size_t, std::string>> LinesOf(const std::string& path) {
  std::vector<std::pair<std::size_t, std::string>> lines;
  std::string error;
  EXPECT_TRUE(ReadLines(
      path, [&](std::string_view line, std::size_t n) { lines.emplace_back(n, line); }, error))
      << error;
  return lines;
}

TEST(LogFiles, LinesComeWithoutTheirEndsAndWithTheirNumbers) {
  TempFolder folder;
  std::string big(300 * 1024, 'x');  // longer than a line may be, across a block boundary
  std::string path = folder.Write("a.log", "one\r\ntwo\n\r\n" + big + "\r\nthree\r\nfour");
  std::vector<std::pair<std::size_t, std::string>> expected = {
      {1, "one"}, {2, "two"}, {3, ""}, {4, ""}, {5, "three"}, {6, "four"}};
  EXPECT_EQ(LinesOf(path), expected);
  EXPECT_TRUE(LinesOf(folder.Write("empty.log", "")).empty());
}

TEST(LogFiles, AFileThatCannotBeReadSaysWhy) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(ReadLines(
      folder.PathOf("missing.log"), [](std::string_view, std::size_t) {}, error));
  EXPECT_FALSE(error.empty());
}

TEST(LogFiles, NamedFilesAreReadInTimeOrder) {
  std::vector<std::string> named = {"x/live.log", "x/live_260105_120000.log", "other.log",
                                    "y/live_251231_235959.log"};
  std::vector<std::string> expected = {"y/live_251231_235959.log", "x/live_260105_120000.log",
                                       "x/live.log", "other.log"};
  EXPECT_EQ(InTimeOrder(named), expected);
}

}  // namespace

namespace {

using namespace report;

// Ticks of one second, count of them, as the service writes them.
std::string Ticks(const char* time, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += std::string("05.01.2026 ") + time + " Odesilam echo: 198.51.100.2\r\n";
    text += std::string("05.01.2026 ") + time + " An Echo was received\r\n";
  }
  return text;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A rotated log of 5,000,000 bytes or more named with --log is read as it is: the look that
// moves a full live log aside is for the live log only.
TEST(LogFiles, ARotatedLogIsReadAsItIs) {
  ReportFolder folder;
  std::string rotated = Ticks("10:00:00", 55000);
  ASSERT_GE(rotated.size(), 5000000u);
  folder.Write("QUELT_PingSrv_260105_110000.log", rotated);
  std::vector<std::string> before = Names(folder.PathOf(""));
  ReportRun run = folder.Run({"--csv", "days", "--log", "@QUELT_PingSrv_260105_110000.log"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2026-01-05,55000,55000,"), std::string::npos) << run.out;
  EXPECT_EQ(Names(folder.PathOf("")), before);
  EXPECT_EQ(ReadAll(folder.PathOf("QUELT_PingSrv_260105_110000.log")), rotated);
}

// The writer moves the live log aside while the report reads its siblings: the moved log is
// read whole before the new one.
TEST(LogFiles, ALiveLogMovedAsideWhileReadingIsStillReadWhole) {
  TempFolder folder;
  folder.Write("QUELT_PingSrv_260105_090000.log", Ticks("08:00:00", 1));
  std::string live = Ticks("09:00:00", 60000);
  folder.Write("QUELT_PingSrv.log", live);
  std::vector<std::pair<std::string, std::size_t>> read;  // file name, lines
  auto onFile = [&](const std::string& path, platform::SharedReadFile& file) {
    std::string name = std::filesystem::path(path).filename().string();
    if (read.empty()) {
      std::filesystem::rename(folder.PathOf("QUELT_PingSrv.log"),
                              folder.PathOf("QUELT_PingSrv_260105_100000.log"));
      folder.Write("QUELT_PingSrv.log", Ticks("10:00:00", 1));
    }
    std::size_t lines = 0;
    std::string error;
    EXPECT_TRUE(ReadLines(
        file, [&](std::string_view, std::size_t) { ++lines; }, error))
        << error;
    read.emplace_back(name, lines);
    return true;
  };
  auto onFailure = [](const std::string& path, const std::string& error) {
    ADD_FAILURE() << path << ": " << error;
  };
  EXPECT_TRUE(ReadLogWithSiblings(folder.PathOf("QUELT_PingSrv.log"), onFile, onFailure));
  std::vector<std::pair<std::string, std::size_t>> expected = {
      {"QUELT_PingSrv_260105_090000.log", 2},
      {"QUELT_PingSrv_260105_100000.log", 120000},
      {"QUELT_PingSrv.log", 2}};
  EXPECT_EQ(read, expected);
}

}  // namespace
