// Echo exchanges with IPv6 hosts in the test network (tests/net/topology.sh), inside its probe
// namespace as root. Run twice: with the raw ICMPv6 socket, and with QP_PING_SOCKET=1 under a
// wrapper that takes CAP_NET_RAW away, so that the ICMPv6 ping socket stands in.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <vector>
#include "icmp/IcmpClient.h"
#include "icmp/IcmpWire.h"
#include "platform/base/posix/UniqueFd.h"
#include "platform/net/SocketStack.h"
#include "tests/icmp/NetProbe.h"
#include "tests/icmp/PingGroupRange.h"
#include "wire/ByteOrder.h"

namespace {

bool PingSocketRun() { return std::getenv("QP_PING_SOCKET") != nullptr; }

class Icmp6Exchange : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (PingSocketRun()) range_ = new PingGroupRange("0 2147483647");
  }
  static void TearDownTestSuite() {
    delete range_;
    range_ = nullptr;
  }
  static PingGroupRange* range_;
};
PingGroupRange* Icmp6Exchange::range_ = nullptr;

// The run is what it says: the raw socket refused without the privilege, allowed with it.
TEST_F(Icmp6Exchange, RunsOnTheSocketItNames) {
  platform::posix::UniqueFd raw(socket(AF_INET6, SOCK_RAW, IPPROTO_ICMPV6));
  EXPECT_EQ(static_cast<bool>(raw), !PingSocketRun());
}

TEST_F(Icmp6Exchange, OutcomesOfTheTestHosts) {
  struct Case {
    const char* host;
    const char* family;
    ReplyKind kind;
    int type;
    const char* source;
  } cases[] = {
      {"2001:db8:100::2", "4", ReplyEcho, 129, "2001:db8:100::2"},
      {"2001:0DB8:100:0::2", "4", ReplyEcho, 129, "2001:db8:100::2"},  // as written, any form
      {"answering6.test", "6", ReplyEcho, 129, "2001:db8:100::2"},
      {"answering6.test", "any", ReplyEcho, 129, "2001:db8:100::2"},
      {"2001:db8:113::2", "4", ReplyTimeout, 0, "::"},
      {"2001:db8:18::1", "4", ReplyUnreachable, 1, "2001:db8:2::1"},
      {"2001:db8:19::1", "4", ReplyTtlExceeded, 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " FAMILY=" + c.family);
    CapturedProbe probe(c.host, 1500);
    platform::AddressFamily family{};
    ASSERT_TRUE(platform::ParseAddressFamily(c.family, family));
    probe.client.SetFamily(family);
    TReplyStatus s = probe.Run();
    EXPECT_EQ(s.Kind, c.kind);
    EXPECT_EQ(s.IcmpType, c.type);
    if (c.source != nullptr) {
      EXPECT_EQ(s.SourceAddress, c.source);
    }
    if (c.kind == ReplyEcho) {
      // The hop limit stands for the time to live: 64 left the host, one router on the way.
      EXPECT_EQ(s.ReplyTtl, 63);
      EXPECT_EQ(s.SequenceNumber, probe.client.NextSequence() - 1);
    }
  }
}

// The hop limit of our requests is the time to live of IPv4's: 128, so the loop answers from
// where 128 hops run out, not 64.
TEST_F(Icmp6Exchange, RequestsLeaveWithAHopLimitOf128) {
  CapturedProbe probe("2001:db8:19::1", 1500);
  TReplyStatus s = probe.Run();
  EXPECT_EQ(s.Kind, ReplyTtlExceeded);
  // 128 hops through router (odd) and hosts (even): the last one is the hosts namespace.
  EXPECT_EQ(s.SourceAddress, "2001:db8:100::2");
}

TEST_F(Icmp6Exchange, NameWithoutAnIPv6AddressDoesNotResolveInIPv6) {
  CapturedProbe probe("answering6.test", 500);
  // In IPv4 (the default) it has no address at all.
  EXPECT_THROW(probe.client.ProbeHost(), ESocketError);
  probe.client.SetHost("silent.test");
  probe.client.SetFamily(platform::AddressFamily::V6);
  EXPECT_THROW(probe.client.ProbeHost(), ESocketError);
  EXPECT_TRUE(probe.replies.empty());
}

// An echo reply that does not answer the probe, our own address sending it to us, is passed
// over; the one that does ends the wait. Only the raw socket can send a reply at all.
TEST_F(Icmp6Exchange, ForeignEchoReplyIsPassedOver) {
  if (PingSocketRun()) GTEST_SKIP() << "a ping socket sends requests only";
  struct Case {
    const char* what;
    std::uint16_t identifierChange, sequenceChange;
    ReplyKind kind;
  } cases[] = {{"ours", 0, 0, ReplyEcho},
               {"another identifier", 1, 0, ReplyTimeout},
               {"another sequence", 0, 1, ReplyTimeout}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedProbe probe("2001:db8:2::2", 500);
    probe.client.ComposeRequest();
    std::vector<std::uint8_t> reply(probe.client.RequestBuffer(),
                                    probe.client.RequestBuffer() + icmp::kEchoRequestLength);
    reply[wire::kIcmpType] = wire::kIcmp6EchoReply;
    wire::PutLe16(&reply[wire::kIcmpIdentifier],
                  wire::Le16(&reply[wire::kIcmpIdentifier]) + c.identifierChange);
    wire::PutLe16(&reply[wire::kIcmpSequence],
                  wire::Le16(&reply[wire::kIcmpSequence]) + c.sequenceChange);
    probe.client.SendDatagram("2001:db8:2::2", 0, reply.data(), static_cast<int>(reply.size()));
    probe.client.CollectReply();
    probe.client.CloseSocket();
    ASSERT_EQ(probe.replies.size(), 1u);
    EXPECT_EQ(probe.replies[0].Kind, c.kind);
  }
}

// Loopback answers, and so does a link-local address with its zone (the router's on the probe's
// link); the zone is what picks the link.
TEST_F(Icmp6Exchange, LoopbackAndALinkLocalAddressWithItsZone) {
  CapturedProbe probe("::1", 1500);
  TReplyStatus s = probe.Run();
  EXPECT_EQ(s.Kind, ReplyEcho);
  EXPECT_EQ(s.SourceAddress, "::1");
  s = probe.Run("fe80::1%p0", 1500);
  EXPECT_EQ(s.Kind, ReplyEcho);
  EXPECT_EQ(s.SourceAddress, "fe80::1");
}

}  // namespace
