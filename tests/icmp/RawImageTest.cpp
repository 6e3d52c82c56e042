// What an ICMP datagram socket receives, rebuilt as the raw socket's datagram, goes
// through the same decoding and reply matching and gives the raw socket's outcome.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>
#include "icmp/IcmpWire.h"
#include "wire/ByteOrder.h"
#include "wire/RawImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using wire::IcmpArrival;
using wire::IcmpErrorReport;

constexpr std::uint16_t kKernelId = 0xBEEF;  // the port the kernel wrote into our request
const wire::Address kUs{192, 0, 2, 2}, kHost{198, 51, 100, 2}, kRouter{192, 0, 2, 1};

// Our request as the kernel sent it: its identifier in place of ours.
Bytes SentRequest(std::uint16_t sequence) {
  Bytes request(icmp::kEchoRequestLength, 0);
  icmp::ComposeEchoRequest(request.data(), kKernelId, sequence, 1000);
  return request;
}

const icmp::ProbeKey kKey{kHost, kKernelId, 7};

std::string Fields(const TReplyStatus& s) {
  return testing::PrintToString(std::make_tuple(s.ReceivedLength, s.SourceAddress, int(s.IcmpType),
                                                s.SequenceNumber, s.RoundTripMs, int(s.ReplyTtl),
                                                int(s.Kind)));
}

// Zero when the Internet checksum over the bytes holds.
std::uint16_t Residue(const std::uint8_t* data, std::size_t length) {
  return wire::InternetChecksum(data, static_cast<std::int32_t>(length));
}

TEST(RawImage, EchoReplyDecodesAsTheRawSocketsAndAnswersTheProbe) {
  Bytes reply = SentRequest(7);
  reply[0] = wire::kIcmpEchoReply;
  reply[2] = reply[3] = 0;
  wire::PutLe16(&reply[2], wire::InternetChecksum(reply.data(), static_cast<int>(reply.size())));
  Bytes image = wire::RawEchoImage({kHost, kUs, 63}, reply.data(), reply.size());

  ASSERT_EQ(image.size(), 72u);
  EXPECT_EQ(Residue(image.data(), 20), 0);
  EXPECT_EQ(Bytes(image.begin() + 20, image.end()), reply);
  EXPECT_TRUE(icmp::AnswersProbe(image.data(), 72, kKey));
  TReplyStatus want{.ReceivedLength = 72,
                    .SourceAddress = "198.51.100.2",
                    .IcmpType = wire::kIcmpEchoReply,
                    .SequenceNumber = 7,
                    .RoundTripMs = 25,
                    .ReplyTtl = 63,
                    .Kind = ReplyEcho};
  EXPECT_EQ(Fields(icmp::DecodeEchoDatagram(image.data(), 72, 8, 1025)), Fields(want));
}

// Routers quote the whole request or, at the least RFC 792 asks for, its first eight bytes.
TEST(RawImage, ErrorReportQuotesOurRequestAndAnswersOnlyItsProbe) {
  struct Case {
    std::uint8_t type, code;
    ReplyKind kind;
    std::size_t quoted;
  } cases[] = {
      {wire::kIcmpUnreachable, 0, ReplyUnreachable, 52},
      {wire::kIcmpUnreachable, 1, ReplyUnreachable, 8},
      {wire::kIcmpTimeExceeded, 0, ReplyTtlExceeded, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.code) << " " << c.quoted);
    Bytes request = SentRequest(7);
    IcmpErrorReport report{c.type, c.code, 0, kHost, 128};
    Bytes image = wire::RawErrorImage({kRouter, kUs, 64}, report, request.data(), c.quoted);
    const auto n = static_cast<std::int32_t>(image.size());
    ASSERT_EQ(image.size(), 48 + c.quoted);
    EXPECT_EQ(Residue(image.data(), 20), 0);
    EXPECT_EQ(Residue(image.data() + 20, image.size() - 20), 0);
    EXPECT_EQ(Residue(image.data() + 28, 20), 0);
    EXPECT_TRUE(icmp::AnswersProbe(image.data(), n, kKey));
    EXPECT_FALSE(icmp::AnswersProbe(image.data(), n, {kHost, kKernelId, 8}));  // another probe
    EXPECT_FALSE(icmp::AnswersProbe(image.data(), n, {kRouter, kKernelId, 7}));
    TReplyStatus s = icmp::DecodeEchoDatagram(image.data(), n, 8, 0);
    EXPECT_EQ(s.Kind, c.kind);
    EXPECT_EQ(s.IcmpType, c.type);
    EXPECT_EQ(s.SourceAddress, "192.0.2.1");
    EXPECT_EQ(s.ReplyTtl, 64);
    EXPECT_EQ(s.ReceivedLength, n);
  }
}

// The second word is the error's own: the next-hop MTU shows where a raw socket has it.
TEST(RawImage, FragmentationNeededCarriesTheNextHopMtu) {
  Bytes request = SentRequest(7);
  IcmpErrorReport report{wire::kIcmpUnreachable, 4, 1400, kHost, 128};
  Bytes image = wire::RawErrorImage({kRouter, kUs, 64}, report, request.data(), 52);
  EXPECT_EQ(Bytes(image.begin() + 24, image.begin() + 28), (Bytes{0, 0, 0x05, 0x78}));
}

}  // namespace
