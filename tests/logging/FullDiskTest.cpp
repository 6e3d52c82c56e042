// A full disk never tears a line: a line that only partly fits is undone and dropped, the lines
// before it stay as they are, and the next lines are written whole once there is room again.
#include "logging/writer/Logger.h"
#include "logging/writer/Timestamp.h"
#include "tests/logging/LogFixture.h"
#include "tests/logging/SmallDisk.h"

namespace {

// The small disks are tmpfs, which gives a file whole pages: a log ending this far into its last
// page has the rest of that page, and nothing beyond it, once the disk is filled.
constexpr std::size_t kPage = 4096;

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (disk.Folder().empty()) GTEST_SKIP() << disk.Missing();
  }
  void TearDown() override {
    Free();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(RotatedLogName(path, clock.now), ignored);
  }

  // Takes every byte the disk has left.
  void Fill() {
    filler = platform::CreateOwnFile(fillerPath);
    ASSERT_TRUE(filler.IsOpen());
    const std::string block(kPage, 'f');
    while (filler.Write(block.data(), block.size()) == block.size()) {
    }
  }
  void Free() {
    filler.Close();
    std::error_code ignored;
    std::filesystem::remove(fillerPath, ignored);
  }
  std::size_t LeftInLastPage() const { return kPage - SizeOf(path) % kPage; }
  // The bytes that follow before in the log; before itself must be there as it was.
  std::string Added(const std::string& before) const {
    std::string log = ReadAll(path);
    if (log.size() < before.size() || log.compare(0, before.size(), before) != 0)
      return "(the lines before changed)";
    return log.substr(before.size());
  }

  SmallDisk disk;
  FixedClock clock;
  std::string path = disk.Folder() + "QUELT.log";
  std::string fillerPath = disk.Folder() + "filler";
  platform::File filler;
};

TEST_F(FullDisk, ALineThatOnlyPartlyFitsIsUndoneAndTheNextLinesAreWhole) {
  const std::string before = NumberedLines(3) + std::string(kPage - 20 - 3 * 8 - 2, 'a') + "\r\n";
  std::ofstream(path, std::ios::binary) << before;
  ASSERT_EQ(LeftInLastPage(), 20u);
  Fill();
  TCustomLogger logger(path, clock.Source());

  const std::string torn = "12/20/26 07:17:13 Program execute";  // 35 bytes with its CR LF
  logger.WriteLineAlways(torn, false);
  EXPECT_EQ(Added(before), "");
  // The log was cut back to exactly where it ended: a line that fits still does.
  logger.WriteLineAlways("fits here", false);
  EXPECT_EQ(Added(before), "fits here\r\n");

  Free();
  logger.WriteLineAlways(torn, false);
  EXPECT_EQ(Added(before), "fits here\r\n" + torn + "\r\n");
}

// The size that decides the rotation is the log's own, without the bytes of a dropped line.
TEST_F(FullDisk, RotationHappensAtTheSizeOfTheLinesWritten) {
  FillFile(path, 4'999'990);
  const std::string line(2000, 'z');
  ASSERT_LT(LeftInLastPage(), line.size());
  Fill();
  TCustomLogger logger(path, clock.Source());

  logger.WriteLineAlways(line, false);
  EXPECT_EQ(SizeOf(path), 4'999'990u);
  EXPECT_FALSE(Exists(RotatedLogName(path, clock.now)));

  Free();
  logger.WriteLineAlways(line, false);
  EXPECT_FALSE(Exists(path));
  std::string rotated = ReadAll(RotatedLogName(path, clock.now));
  EXPECT_EQ(rotated.size(), 4'999'990u + 2002);
  EXPECT_EQ(rotated.substr(4'999'990), line + "\r\n");
}

}  // namespace
