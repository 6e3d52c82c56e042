// Linux only: another process's echo traffic on the same machine is not taken for our answer,
// and a destroyed client leaves no socket behind. Runs inside the test network's probe namespace.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <chrono>
#include <thread>
#include "icmp/IcmpClient.h"
#include "tests/icmp/NeighbourPing.h"

namespace {

TEST(EchoExchange, SilentHostStaysSilentWhileAnotherProcessGetsReplies) {
  NeighbourPing neighbour("198.51.100.2");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(neighbour.Running());
  TIcmpClient client;
  client.SetHost("203.0.113.2");
  client.SetReceiveTimeout(1000);
  std::vector<TReplyStatus> replies;
  client.OnReply = [&](TIcmpClient&, const TReplyStatus& s) { replies.push_back(s); };
  client.ProbeHost();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].Kind, ReplyTimeout);
  EXPECT_EQ(replies[0].SourceAddress, "0.0.0.0");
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
