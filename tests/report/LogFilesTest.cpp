// Which files a report reads and how their lines are handed on.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "report/LogFiles.h"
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
