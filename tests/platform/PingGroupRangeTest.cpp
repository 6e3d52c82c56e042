// Linux: the reading of net.ipv4.ping_group_range that decides the unit's capability. What
// cannot be read allows nothing, so the unit keeps the raw socket's capability.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>
#include "platform/install/posix/PingGroupRange.h"

namespace {

TEST(PingGroupRange, HoldsTheGroupsFromLowToHigh) {
  struct Case {
    const char* content;  // nullptr: no file
    gid_t group;
    bool allowed;
  } cases[] = {
      {"0\t2147483647\n", 0, true},  // what systemd's defaults set
      {"0\t2147483647\n", 65534, true},
      {"1\t0\n", 0, false},  // the kernel's default: nobody
      {"1\t0\n", 1, false},
      {"65534 65534\n", 65534, true},
      {"65534 65534\n", 0, false},
      {"65534 65534\n", 65535, false},
      {"", 0, false},
      {"zero\tall\n", 0, false},
      {nullptr, 0, false},
  };
  std::string path = testing::TempDir() + "qp-ping-group-range-" + std::to_string(getpid());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.content ? c.content : "(none)") << " " << c.group);
    std::remove(path.c_str());
    if (c.content != nullptr) std::ofstream(path) << c.content;
    EXPECT_EQ(platform::posix::PingSocketsAllowedFor(c.group, path.c_str()), c.allowed);
  }
  std::remove(path.c_str());
}

}  // namespace
