// Real echo exchanges while another process pings a host of the test network with large echo
// requests for the whole run (tests/net/with-neighbour.sh): its replies, longer than the reply
// buffer, reach our raw socket while we wait and are passed over.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include "tests/icmp/NetProbe.h"

namespace {

using Clock = std::chrono::steady_clock;

class LargeDatagrams : public testing::Test {
 protected:
  void SetUp() override {
    const char* neighbour = std::getenv("QP_NEIGHBOUR");
    ASSERT_NE(neighbour, nullptr) << "run through tests/net/with-neighbour.sh";
    // The neighbour's traffic is there: a raw socket of our own sees its large replies.
    ASSERT_TRUE(IcmpWatch().AwaitEchoReplyFrom(neighbour, 1024))
        << "no large reply to the neighbour's pings of " << neighbour;
  }

  CapturedProbe probe_;
};

TEST_F(LargeDatagrams, AnsweringHostIsAnEchoEveryTime) {
  for (int i = 0; i < 25; ++i) {
    TReplyStatus s = probe_.Run("198.51.100.2", 3000);
    EXPECT_EQ(s.Kind, ReplyEcho) << i;
    EXPECT_EQ(s.SequenceNumber, i);
    EXPECT_EQ(s.ReceivedLength, 72);
    // Spread the probes over the neighbour's period.
    std::this_thread::sleep_for(std::chrono::milliseconds(7));
  }
}

TEST_F(LargeDatagrams, SilentHostTimesOutAfterTheWholeWait) {
  auto start = Clock::now();
  TReplyStatus s = probe_.Run("203.0.113.2", 1000);
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  EXPECT_EQ(s.Kind, ReplyTimeout);
  EXPECT_GE(waited.count(), 1000 - 2);  // Wine's timers may end a hair early
}

}  // namespace
