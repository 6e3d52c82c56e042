// Linux: an empty host is the machine's own name, resolved, or the loopback address when that
// name does not resolve, as Winsock's lookup of "" gives on Windows. Runs inside the test
// network's probe namespace, whose names come from its hosts file only, under a host name of its
// own (a UTS namespace of the test's).
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>
#include <cstring>
#include "tests/icmp/NetProbe.h"

namespace {

TEST(EchoExchange, EmptyHostIsTheMachinesOwnNameOrLoopback) {
  ASSERT_EQ(unshare(CLONE_NEWUTS), 0) << std::strerror(errno);
  struct Case {
    const char* ownName;
    ReplyKind kind;
    const char* source;
  } cases[] = {
      {"answering.test", ReplyEcho, "198.51.100.2"},
      {"silent.test", ReplyTimeout, "0.0.0.0"},
      {"nowhere.test", ReplyEcho, "127.0.0.1"},  // not in the hosts file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownName);
    ASSERT_EQ(sethostname(c.ownName, std::strlen(c.ownName)), 0);
    TReplyStatus s = CapturedProbe("", 500).Run();
    EXPECT_EQ(s.Kind, c.kind);
    EXPECT_EQ(s.SourceAddress, c.source);
  }
}

}  // namespace
