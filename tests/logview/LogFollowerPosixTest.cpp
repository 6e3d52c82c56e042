// Following a log whose folder another user may write: what that user plants at the log's name
// is never read through and never holds a look up.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "logview/LogFollower.h"
#include "platform/base/posix/UniqueFd.h"
#include "tests/support/AsNobody.h"
#include "tests/support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

TEST(LogFollowerPosix, WhatAnotherUserPlantsAtTheLogsNameIsNeverRead) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to be another user than nobody";
  TempFolder folder;
  std::string shared = folder.PathOf("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  std::string log = shared + "/monitor.log";
  std::string secret = folder.PathOf("secret");
  std::ofstream(secret, std::ios::binary) << "secret 1\r\nsecret 2\r\nsecret 3\r\n";
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);

  const struct {
    const char* name;
    std::function<int()> plant;  // as nobody, in place of the log
  } cases[] = {
      {"a link to root's file", [&] { return symlink(secret.c_str(), log.c_str()) == 0 ? 0 : 1; }},
      {"a FIFO", [&] { return mkfifo(log.c_str(), 0666) == 0 ? 0 : 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(log, std::ios::binary) << "20.12.2026 3:00:00 Program execute\r\n";
    Lines lines;
    LogFollower follower(log, LogFollower::EndOf(log),
                         [&lines](const std::string& line) { lines.push_back(line); });
    follower.Poll();
    ASSERT_EQ(AsNobody([&] { return std::remove(log.c_str()) == 0 ? c.plant() : 2; }), 0);

    auto look = std::async(std::launch::async, [&] { follower.Poll(); });
    if (look.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the look is held up";
      // A writer lets a look that waits for one go on.
      platform::posix::UniqueFd(open(log.c_str(), O_WRONLY | O_NONBLOCK));
    }
    look.wait();
    EXPECT_EQ(lines, Lines{});
    std::remove(log.c_str());
  }
}

}  // namespace
