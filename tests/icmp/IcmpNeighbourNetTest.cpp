// Linux only: another process's echo traffic on the same machine is not taken for our answer,
// and a destroyed client leaves no socket behind. Runs inside the test network's probe namespace.
#include <gtest/gtest.h>

#include <fcntl.h>
#include "icmp/IcmpClient.h"
#include "tests/icmp/NeighbourPing.h"
#include "tests/icmp/NetProbe.h"

namespace {

TEST(EchoExchange, SilentHostStaysSilentWhileAnotherProcessGetsReplies) {
  IcmpWatch watch;
  NeighbourPing neighbour("198.51.100.2");
  ASSERT_TRUE(watch.AwaitEchoReplyFrom("198.51.100.2")) << "the neighbour's replies do not arrive";
  ASSERT_TRUE(neighbour.Running());
  TReplyStatus s = CapturedProbe("203.0.113.2", 1000).Run();
  EXPECT_EQ(s.Kind, ReplyTimeout);
  EXPECT_EQ(s.SourceAddress, "0.0.0.0");
}

TEST(RawSocket, DestroyingTheClientClosesItsSocket) {
  int fd;
  {
    TIcmpClient client;
    fd = static_cast<int>(client.OpenSocket().Handle());
    ASSERT_NE(fcntl(fd, F_GETFD), -1);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

}  // namespace
