// Real echo exchanges in the test network (tests/net/topology.sh), run inside its probe
// namespace as root: answering, silent, unreachable and looping hosts, loopback, names from the
// namespace's hosts file only, and datagrams that do not answer the probe.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include "icmp/IcmpClient.h"
#include "icmp/IcmpWire.h"
#include "platform/net/TickClock.h"
#include "tests/icmp/NetProbe.h"
#include "wire/ByteOrder.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Wine's timers round to the millisecond, so a wait may end a hair before the exact time.
constexpr long long kTimerSlackMs = 2;

// The ICMP checksum of message made right.
void SetChecksum(std::vector<std::uint8_t>& message) {
  message[2] = message[3] = 0;
  wire::PutLe16(&message[2],
                wire::InternetChecksum(message.data(), static_cast<int>(message.size())));
}

// An echo request of size bytes, its payload padded with "E".
std::vector<std::uint8_t> EchoRequest(std::uint16_t id, std::uint16_t seq,
                                      std::size_t size = icmp::kEchoRequestLength) {
  std::vector<std::uint8_t> request(size, 0x45);
  icmp::ComposeEchoRequest(request.data(), id, seq, 0);
  SetChecksum(request);
  return request;
}

// Sends an echo request of size bytes from a socket of the test's own.
void SendEcho(const std::string& address, std::uint16_t id, std::uint16_t seq,
              std::size_t size = icmp::kEchoRequestLength) {
  std::vector<std::uint8_t> request = EchoRequest(id, seq, size);
  TRawClient raw;
  raw.SetProtocol(1);
  raw.SendDatagram(address, 0, request.data(), static_cast<int>(size));
}

// Kind, ICMP type and sender of an outcome.
void ExpectOutcome(const TReplyStatus& s, ReplyKind kind, int type, const char* source) {
  EXPECT_EQ(s.Kind, kind);
  EXPECT_EQ(s.IcmpType, type);
  if (source != nullptr) {
    EXPECT_EQ(s.SourceAddress, source);
  }
}

TEST(EchoExchange, AnsweringHostGivesAnEchoThroughTheRouter) {
  CapturedProbe probe("198.51.100.2");
  auto start = Clock::now();
  TReplyStatus s = probe.Run();
  // The monotonic round trip, from the send to the arrival: within the probe, and never 0.
  EXPECT_GT(probe.roundTrip.count(), 0);
  EXPECT_LE(probe.roundTrip,
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
  ExpectOutcome(s, ReplyEcho, 0, "198.51.100.2");
  EXPECT_EQ(s.SequenceNumber, 0);
  EXPECT_EQ(s.ReceivedLength, 72);
  EXPECT_EQ(s.ReplyTtl, 63);  // 64, less one hop
  EXPECT_LT(s.RoundTripMs, 3000u);
  EXPECT_EQ(probe.client.LastStatus().SourceAddress, "198.51.100.2");
  EXPECT_EQ(probe.Run().SequenceNumber, 1);
}

TEST(EchoExchange, NameFromTheHostsFileIsResolved) {
  CapturedProbe probe("answering.test");
  ExpectOutcome(probe.Run(), ReplyEcho, 0, "198.51.100.2");
}

TEST(EchoExchange, SilentHostTimesOutAfterTheReceiveTimeout) {
  CapturedProbe probe("203.0.113.2", 700);
  auto start = Clock::now();
  TReplyStatus s = probe.Run();
  EXPECT_GE(MillisecondsSince(start), 700 - kTimerSlackMs);
  EXPECT_EQ(s.Kind, ReplyTimeout);
  EXPECT_EQ(s.ReceivedLength, 0);
  EXPECT_EQ(s.SourceAddress, "0.0.0.0");
  EXPECT_EQ(s.IcmpType, 0);
  EXPECT_EQ(s.RoundTripMs, 0u);
  EXPECT_EQ(probe.roundTrip.count(), 0);
  EXPECT_EQ(s.ReplyTtl, 0);
  EXPECT_EQ(s.SequenceNumber, 1);  // one more than the unanswered request's
}

TEST(EchoExchange, UnroutedAddressIsUnreachable) {
  CapturedProbe probe("198.18.0.1");
  ExpectOutcome(probe.Run(), ReplyUnreachable, 3, "192.0.2.1");
  // The router quotes our request as it came: with the time to live that the socket gave it.
  using namespace wire;
  EXPECT_EQ(probe.client.ReplyBuffer()[kIpMinHeaderLength + kIcmpHeaderLength + kIpTtl], 128);
}

TEST(EchoExchange, RoutingLoopRunsOutOfTimeToLive) {
  CapturedProbe probe("loop.test");
  ExpectOutcome(probe.Run(), ReplyTtlExceeded, 11, nullptr);  // from whichever hop it ran out
}

TEST(EchoExchange, LoopbackTakesTheReplyAndNotOurOwnRequest) {
  for (const char* host : {"127.0.0.1", "LocalHost"}) {
    CapturedProbe probe(host);
    probe.client.ComposeRequest();  // the probe below carries sequence 1
    SCOPED_TRACE(host);
    TReplyStatus s = probe.Run();
    ExpectOutcome(s, ReplyEcho, 0, "127.0.0.1");
    EXPECT_EQ(s.SequenceNumber, 1);
    EXPECT_EQ(s.ReplyTtl, 64);
  }
}

TEST(EchoExchange, ReceiveTimeoutMinusTwoWaitsWithoutLimit) {
  CapturedProbe probe("127.0.0.1", -2);
  ExpectOutcome(probe.Run(), ReplyEcho, 0, "127.0.0.1");
}

TEST(EchoExchange, NameThatDoesNotResolveRaisesAndAllocatesNothing) {
  for (const char* host : {"nowhere.test", "256.1.1.1", "1.2.3.4.5"}) {
    CapturedProbe probe(host);
    try {
      probe.client.ProbeHost();
      ADD_FAILURE() << host << " resolved";
    } catch (const ESocketError& e) {
      EXPECT_EQ(e.Message(), "Socket Error # 11001\r\n") << host;
      EXPECT_EQ(e.SocketErrorCode, 11001);
    }
    EXPECT_TRUE(probe.replies.empty());
    EXPECT_FALSE(probe.client.SocketAllocated());
    EXPECT_EQ(probe.client.LastStatus().SourceAddress, "");
    EXPECT_EQ(probe.client.NextSequence(), 1);  // the failed probe used its number
  }
}

TEST(RawSocket, WaitsForTheTimeOutWhenNothingComes) {
  TRawClient raw;
  raw.SetProtocol(1);
  std::uint8_t buffer[1024];
  auto start = Clock::now();
  EXPECT_EQ(raw.ReceiveDatagram(buffer, sizeof buffer, 1200), 0);  // one second and 200 ms
  EXPECT_GE(MillisecondsSince(start), 1200 - kTimerSlackMs);
  raw.SetReceiveTimeout(300);
  start = Clock::now();
  EXPECT_EQ(raw.ReceiveDatagram(buffer, sizeof buffer, -1), 0);  // -1: ReceiveTimeout
  EXPECT_GE(MillisecondsSince(start), 300 - kTimerSlackMs);
  EXPECT_EQ(raw.ReceiveDatagram(buffer, sizeof buffer, 0), 0);  // a poll
  EXPECT_TRUE(raw.SocketAllocated());
}

TEST(RawSocket, OpenSocketKeepsAnAllocatedHandle) {
  TRawClient raw;
  raw.SetProtocol(1);
  auto handle = raw.OpenSocket().Handle();
  EXPECT_NE(handle, platform::kInvalidNativeSocket);
  EXPECT_EQ(raw.OpenSocket().Handle(), handle);
}

TEST(RawSocket, DatagramLongerThanTheCountIsMessageTooLong) {
  TRawClient raw;
  raw.SetProtocol(1);
  std::uint8_t request[icmp::kEchoRequestLength] = {};
  icmp::ComposeEchoRequest(request, 1, 0, 0);
  raw.SendDatagram("127.0.0.1", 0, request, sizeof request);
  std::uint8_t buffer[10] = {};
  EXPECT_EQ(raw.ReceiveDatagram(buffer, sizeof buffer, 2000), -1);
  EXPECT_EQ(buffer[0], 0x45);  // the first bytes are there, as Winsock leaves them
  try {
    platform::CheckForSocketError(-1);
    ADD_FAILURE() << "no error";
  } catch (const ESocketError& e) {
    EXPECT_EQ(e.Message(), "Socket Error # 10040\r\nMessage too long.");
  }
}

TEST(EchoExchange, ProbeThatFailsClosesItsSocketAtOnce) {
  CapturedProbe probe("198.51.100.2");
  auto keep = probe.client.OnReply;
  probe.client.OnReply = [](TIcmpClient&, const TReplyStatus&) { throw Exception("handler"); };
  EXPECT_THROW(probe.client.ProbeHost(), Exception);
  EXPECT_FALSE(probe.client.SocketAllocated());
  probe.client.OnReply = keep;
  EXPECT_EQ(probe.Run().SequenceNumber, 1);
}

TEST(EchoExchange, ReplyToAnEarlierRequestIsNotTakenForTheCurrentOne) {
  CapturedProbe probe("198.51.100.2");
  probe.client.ComposeRequest();  // sequence 0, whose reply is queued when the probe begins
  probe.client.TransmitRequest();
  ASSERT_TRUE(probe.client.OpenSocket().Readable(3000)) << "no reply to the earlier request";
  TReplyStatus s = probe.Run();
  EXPECT_EQ(s.Kind, ReplyEcho);
  EXPECT_EQ(s.SequenceNumber, 1);
}

// Datagrams longer than the reply buffer (another process's large pings, here to ourselves:
// request and reply both arrive) cannot answer the probe and do not end it.
TEST(EchoExchange, LongDatagramsQueuedBeforeTheAnswerArePassedOver) {
  CapturedProbe probe("198.51.100.2");
  probe.client.OpenSocket();
  IcmpWatch watch;  // opened with the probe's socket: what it has seen, that one holds too
  SendEcho("192.0.2.2", 0x7777, 0, 1400);
  SendEcho("192.0.2.2", 0x7777, 1, 1400);
  ASSERT_TRUE(watch.Await(
      [](const SeenDatagram& d) { return d.IsEchoReply() && d.Identifier() == 0x7777; }, 2))
      << "the large replies did not arrive";
  TReplyStatus s = probe.Run();
  ExpectOutcome(s, ReplyEcho, 0, "198.51.100.2");
  EXPECT_EQ(s.ReceivedLength, 72);
}

// An answer damaged on its way (its ICMP checksum fails) is none; a ping socket's kernel drops it
// too. Here our own address answers: the reply, sent through the probe's socket, arrives there.
TEST(EchoExchange, ReplyWithAWrongChecksumIsPassedOver) {
  struct Case {
    bool damaged;
    ReplyKind kind;
  } cases[] = {{false, ReplyEcho}, {true, ReplyTimeout}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damaged ? "damaged" : "whole");
    CapturedProbe probe("192.0.2.2", 500);
    probe.client.ComposeRequest();
    const std::uint8_t* composed = probe.client.RequestBuffer();
    std::vector<std::uint8_t> reply = EchoRequest(wire::Le16(composed + wire::kIcmpIdentifier),
                                                  wire::Le16(composed + wire::kIcmpSequence));
    reply[wire::kIcmpType] = wire::kIcmpEchoReply;
    SetChecksum(reply);
    if (c.damaged) reply.back() ^= 0x01;
    probe.client.SendDatagram("192.0.2.2", 0, reply.data(), static_cast<int>(reply.size()));
    probe.client.CollectReply();
    probe.client.CloseSocket();
    ASSERT_EQ(probe.replies.size(), 1u);
    EXPECT_EQ(probe.replies[0].Kind, c.kind);
  }
}

// An ICMP error message of type that quotes the request as it left for destination: an IPv4
// header and the first eight bytes of the request. A redirect names 192.0.2.3 as the better hop.
std::vector<std::uint8_t> QuotingError(std::uint8_t type, const std::uint8_t* request,
                                       const platform::IPv4Address& destination) {
  std::vector<std::uint8_t> message(2 * wire::kIcmpHeaderLength + wire::kIpMinHeaderLength, 0);
  message[wire::kIcmpType] = type;
  if (type == wire::kIcmpRedirect) {
    message[wire::kIcmpCode] = 1;  // for the host
    const std::uint8_t gateway[] = {192, 0, 2, 3};
    std::copy(gateway, gateway + 4, message.begin() + 4);
  }
  std::uint8_t* quoted = &message[wire::kIcmpHeaderLength];
  quoted[wire::kIpVersionAndLength] = 0x45;
  wire::PutBe16(quoted + wire::kIpTotalLength, icmp::kEchoRequestLength + wire::kIpMinHeaderLength);
  quoted[wire::kIpTtl] = 128;
  quoted[wire::kIpProtocol] = wire::kProtocolIcmp;
  const std::uint8_t source[] = {192, 0, 2, 2};
  std::copy(source, source + 4, quoted + wire::kIpSource);
  std::copy(destination.begin(), destination.end(), quoted + wire::kIpDestination);
  std::copy(request, request + wire::kIcmpHeaderLength, quoted + wire::kIpMinHeaderLength);
  SetChecksum(message);
  return message;
}

// A router's redirect or source quench is advice to the sender: the request goes on, so the wait
// does too, for the answer that follows or to its end. Here our own address answers, through the
// probe's socket: first the advice, then what answers the request (or nothing).
TEST(EchoExchange, RedirectAndSourceQuenchDoNotEndTheWait) {
  const platform::IPv4Address self = {192, 0, 2, 2};
  struct Case {
    const char* what;
    std::uint8_t advice;
    int answer;  // the ICMP type that follows, -1 for none
    ReplyKind kind;
  } cases[] = {
      {"redirect, echo", wire::kIcmpRedirect, wire::kIcmpEchoReply, ReplyEcho},
      {"source quench, echo", wire::kIcmpSourceQuench, wire::kIcmpEchoReply, ReplyEcho},
      {"redirect, unreachable", wire::kIcmpRedirect, wire::kIcmpUnreachable, ReplyUnreachable},
      {"redirect, nothing", wire::kIcmpRedirect, -1, ReplyTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedProbe probe("192.0.2.2", 700);
    probe.client.ComposeRequest();
    const std::uint8_t* request = probe.client.RequestBuffer();
    std::vector<std::uint8_t> advice = QuotingError(c.advice, request, self);
    probe.client.SendDatagram("192.0.2.2", 0, advice.data(), static_cast<int>(advice.size()));
    if (c.answer == wire::kIcmpEchoReply) {
      std::vector<std::uint8_t> reply = EchoRequest(wire::Le16(request + wire::kIcmpIdentifier),
                                                    wire::Le16(request + wire::kIcmpSequence));
      reply[wire::kIcmpType] = wire::kIcmpEchoReply;
      SetChecksum(reply);
      probe.client.SendDatagram("192.0.2.2", 0, reply.data(), static_cast<int>(reply.size()));
    } else if (c.answer >= 0) {
      std::vector<std::uint8_t> error =
          QuotingError(static_cast<std::uint8_t>(c.answer), request, self);
      probe.client.SendDatagram("192.0.2.2", 0, error.data(), static_cast<int>(error.size()));
    }
    auto start = Clock::now();
    probe.client.CollectReply();
    probe.client.CloseSocket();
    ASSERT_EQ(probe.replies.size(), 1u);
    EXPECT_EQ(probe.replies[0].Kind, c.kind);
    if (c.kind == ReplyTimeout) {
      EXPECT_GE(MillisecondsSince(start), 700 - kTimerSlackMs);
    } else {
      EXPECT_EQ(probe.replies[0].IcmpType, c.answer);
    }
  }
}

// A host that pads its answer: here our request padded to 2000 bytes, so that the answer comes
// in two fragments and is reassembled into one datagram longer than the reply buffer.
TEST(EchoExchange, AnswerLongerThanTheReplyBufferIsAnEchoOfItsWholeLength) {
  CapturedProbe probe("198.51.100.2");
  probe.client.ComposeRequest();
  const std::uint8_t* composed = probe.client.RequestBuffer();
  std::vector<std::uint8_t> padded = EchoRequest(wire::Le16(composed + wire::kIcmpIdentifier),
                                                 wire::Le16(composed + wire::kIcmpSequence), 2000);
  probe.client.SendDatagram("198.51.100.2", 0, padded.data(), 2000);
  probe.client.CollectReply();
  probe.client.CloseSocket();
  ASSERT_EQ(probe.replies.size(), 1u);
  ExpectOutcome(probe.replies[0], ReplyEcho, 0, "198.51.100.2");
  EXPECT_EQ(probe.replies[0].ReceivedLength, 2020);
  EXPECT_EQ(probe.replies[0].SequenceNumber, 0);
  EXPECT_EQ(probe.client.LastStatus().ReceivedLength, 2020);
}

}  // namespace
