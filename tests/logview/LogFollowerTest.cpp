// Following a log that another writer appends to, over real files.
#include "logview/LogFollower.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

class LogFollowerTest : public ::testing::Test {
 protected:
  void Append(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_.PathOf(name), std::ios::binary | std::ios::app) << bytes;
  }
  LogFollower Follow(std::uint64_t start) {
    return LogFollower(log_, start, [this](const std::string& line) { lines_.push_back(line); });
  }

  TempFolder folder_;
  std::string log_ = folder_.PathOf("monitor.log");
  std::vector<std::string> lines_;
};

using Lines = std::vector<std::string>;

TEST_F(LogFollowerTest, HandsOnCompleteLinesAfterTheStartAndHoldsBackAPartialOne) {
  Append("monitor.log", "shown 1\r\nshown 2\r\n");
  LogFollower follower = Follow(LogFollower::EndOf(log_));
  follower.Poll();
  EXPECT_EQ(lines_, Lines{});

  Append("monitor.log", "new 1\r\n\r\nnew 2 with LF only\nhalf");
  follower.Poll();
  EXPECT_EQ(lines_, (Lines{"new 1", "", "new 2 with LF only"}));

  Append("monitor.log", " done\r\n");
  follower.Poll();
  EXPECT_EQ(lines_.back(), "half done");
}

// A power cut leaves NULs where lines were being appended; the restarted writer's lines come
// after them. A line far longer than any the writer makes is handed on cut, and held cut while
// its end has not come.
TEST_F(LogFollowerTest, LinesAfterNulsAreHandedOnAndVeryLongLinesCut) {
  LogFollower follower = Follow(LogFollower::EndOf(log_));
  Append("monitor.log", "before\r\nhalf a li" + std::string(200'000, '\0'));
  follower.Poll();
  Append("monitor.log", "Program execute\r\n" + std::string(3'000'000, 'x'));
  follower.Poll();
  Append("monitor.log", std::string(3'000'000, 'x') + "\r\nafter\r\n");
  follower.Poll();
  EXPECT_EQ(lines_, (Lines{"before", "half a li", "Program execute",
                           std::string(kLongestShownLine, 'x'), "after"}));
}

TEST_F(LogFollowerTest, ALogThatAppearsLaterIsFollowedFromItsStart) {
  LogFollower follower = Follow(LogFollower::EndOf(log_));
  follower.Poll();
  Append("monitor.log", "first\r\n");
  follower.Poll();
  EXPECT_EQ(lines_, Lines{"first"});
}

// The writer moves a full log aside and starts a new one; lines that reached the old log after
// the last look are read from the rotated file.
TEST_F(LogFollowerTest, RotationLosesNoLineOfTheOldLogAndGoesOnWithTheNewOne) {
  Append("monitor.log", "20.12.2026 3:00:00 Program execute\r\n");
  LogFollower follower = Follow(LogFollower::EndOf(log_));
  follower.Poll();
  Append("monitor.log", "late in the old log\r\n");
  Append("monitor_251219_235959.log", "an older rotation, not ours\r\n");
  std::filesystem::rename(log_, folder_.PathOf("monitor_251220_030001.log"));
  follower.Poll();  // no log while the writer has not started the new one
  Append("monitor.log", "first of the new log\r\n");
  follower.Poll();
  EXPECT_EQ(lines_, (Lines{"late in the old log", "first of the new log"}));
}

// A log replaced by another that is already longer than what was read is told by its first bytes.
TEST_F(LogFollowerTest, AReplacedLogIsFollowedFromItsStartEvenWhenLonger) {
  Append("monitor.log", "20.12.2026 3:00:00 Program execute\r\n");
  LogFollower follower = Follow(LogFollower::EndOf(log_));
  follower.Poll();
  std::filesystem::remove(log_);
  Append("monitor.log", "21.12.2026 4:00:00 Program execute\r\n21.12.2026 4:00:01 next\r\n");
  follower.Poll();
  EXPECT_EQ(lines_, (Lines{"21.12.2026 4:00:00 Program execute", "21.12.2026 4:00:01 next"}));
}

}  // namespace
