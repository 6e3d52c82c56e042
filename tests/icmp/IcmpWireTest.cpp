// The echo request's bytes and its checksum, the decoding table and the reply matching, from byte
// fixtures. Fixtures are exactly as long as the datagram, so a read past it shows under ASan.
#include <gtest/gtest.h>

#include <vector>
#include "icmp/IcmpWire.h"
#include "icmp/IcmpException.h"
#include "wire/ByteOrder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(EchoRequest, HasTheDocumentedBytesAndAChecksumThatSumsToZero) {
  std::uint8_t buffer[icmp::kEchoRequestLength] = {};
  icmp::ComposeEchoRequest(buffer, 1, 0, 0);
  // The checksum bytes follow from the message's big-endian words: 0x0800 + 0x0100 + 16 * 0x4545 =
  // 0x45D50, which folds to 0x5D54, and the complement of that is 0xA2AB.
  Bytes expected = {0x08, 0x00, 0xA2, 0xAB, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  expected.resize(20, 0x00);
  expected.resize(52, 0x45);
  EXPECT_EQ(Bytes(buffer, buffer + sizeof buffer), expected);
  // The sum now includes the stored checksum, so an intact message gives zero without clearing the
  // field first.
  EXPECT_EQ(wire::InternetChecksum(buffer, icmp::kEchoRequestLength), 0);
}

TEST(EchoRequest, WritesIdentifierSequenceAndTimeLeastSignificantByteFirst) {
  std::uint8_t buffer[icmp::kEchoRequestLength] = {};
  icmp::ComposeEchoRequest(buffer, 0x0102, 0xFFFE, 0x11223344);
  // Bytes 4 to 11 hold identifier, sequence and time; all eight values differ, so a swap of bytes
  // or of fields shows up.
  EXPECT_EQ(Bytes(buffer + 4, buffer + 12),
            (Bytes{0x02, 0x01, 0xFE, 0xFF, 0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(wire::InternetChecksum(buffer, icmp::kEchoRequestLength), 0);
}

// An IPv4 datagram of n bytes with the given header-length nibble and ICMP fields.
Bytes Datagram(int nibble, std::uint8_t type, std::size_t n, std::uint16_t sequence = 0x0203,
               std::uint32_t sendTime = 1000) {
  // Protocol and ICMP checksum stay zero. The decoding tests need DecodeEchoDatagram to accept
  // that; rejecting a damaged message is tested on AnswersProbe instead.
  Bytes d(n, 0);
  std::size_t h = static_cast<std::size_t>(nibble) * 4;
  // Writes at or past n are dropped, so a small n gives a datagram cut off at that point, even
  // inside the header it announces.
  auto put = [&](std::size_t i, std::uint8_t v) {
    if (i < n) d[i] = v;
  };
  put(0, static_cast<std::uint8_t>(0x40 | nibble));
  put(8, 57);
  for (std::size_t i = 0; i < 4; ++i) put(12 + i, static_cast<std::uint8_t>(10 + i));
  put(h, type);
  put(h + 6, sequence & 0xFF);
  put(h + 7, sequence >> 8);
  for (std::size_t i = 0; i < 4; ++i)
    put(h + 8 + i, static_cast<std::uint8_t>(sendTime >> (8 * i)));
  return d;
}

TEST(DecodeEchoDatagram, MapsTheTypesAndReadsTheFieldsAfterTheHeader) {
  // Nibble 15 is the longest IPv4 header, 60 bytes, so a decoder that looked for the ICMP fields
  // at a fixed offset of 20 would fail those rows.
  struct Case {
    int nibble;
    std::uint8_t type;
    ReplyKind kind;
  } cases[] = {
      {5, 0, ReplyEcho},         {5, 8, ReplyEcho},  {5, 3, ReplyUnreachable},
      {5, 11, ReplyTtlExceeded}, {15, 0, ReplyEcho}, {15, 11, ReplyTtlExceeded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nibble " << c.nibble << " type " << int(c.type));
    Bytes d = Datagram(c.nibble, c.type, c.nibble * 4 + 52);
    // The 9 is the caller's sequence number and must give way to the 0x0203 in the datagram. The
    // 1250 is the current tick: less the send time of 1000 it makes 250 ms.
    TReplyStatus s = icmp::DecodeEchoDatagram(d.data(), static_cast<int>(d.size()), 9, 1250);
    EXPECT_EQ(s.Kind, c.kind);
    EXPECT_EQ(s.IcmpType, c.type);
    EXPECT_EQ(s.ReceivedLength, static_cast<int>(d.size()));
    EXPECT_EQ(s.SourceAddress, "10.11.12.13");
    EXPECT_EQ(s.SequenceNumber, 0x0203);
    EXPECT_EQ(s.RoundTripMs, 250u);
    EXPECT_EQ(s.ReplyTtl, 57);
  }
}

TEST(DecodeEchoDatagram, RoundTripIsTakenModulo2To32) {
  // Sent at 0xFFFFFFFE and decoded at 5: the 32-bit difference wraps to 7, so a tick counter that
  // passes zero during a probe still gives the short time.
  Bytes d = Datagram(5, 0, 72, 0, 0xFFFFFFFE);
  EXPECT_EQ(icmp::DecodeEchoDatagram(d.data(), 72, 0, 5).RoundTripMs, 7u);
}

TEST(DecodeEchoDatagram, RejectsOtherTypesAndShortDatagrams) {
  // The wrong-type rows are full 72-byte datagrams, so their length cannot be what rejects them.
  // The short rows end one byte before header plus 8, at 20 + 7 and 60 + 7, and the last one
  // announces a 20-byte header but holds a single byte.
  struct Case {
    Bytes d;
    const char* message;
  } cases[] = {
      {Datagram(5, 5, 72), "Non-echo type response received"},  // redirect
      {Datagram(5, 4, 72), "Non-echo type response received"},  // source quench
      {Datagram(5, 14, 72), "Non-echo type response received"},
      {Datagram(5, 0, 27), "Not enough bytes received"},  // H + 7
      {Datagram(15, 0, 67), "Not enough bytes received"},
      {Bytes{0x45}, "Not enough bytes received"},
  };
  for (const Case& c : cases) {
    // Caught by hand because the message and the class name are compared too; a call that returns
    // normally has to be reported as a failure explicitly.
    try {
      icmp::DecodeEchoDatagram(c.d.data(), static_cast<int>(c.d.size()), 0, 0);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const EIcmpException& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_STREQ(e.ClassName(), "EIcmpException");
    }
  }
}

TEST(DecodeEchoDatagram, ExactlyHeaderPlusEightReadsTheSendTimeAsZero) {
  // With n = 28 Datagram drops the send time it would write at offset 28, so the vector ends right
  // after the echo header. The missing time counts as zero and the round trip is 4321 - 0.
  Bytes d = Datagram(5, 0, 28);
  TReplyStatus s = icmp::DecodeEchoDatagram(d.data(), 28, 0, 4321);
  EXPECT_EQ(s.Kind, ReplyEcho);
  EXPECT_EQ(s.RoundTripMs, 4321u);
}

TEST(DecodeEchoDatagram, NothingReceivedIsTheTimeOut) {
  // A length of zero is an outcome and not an error, and the pointer may then be null. With no
  // datagram to read a sequence from, the caller's 17 is reported.
  TReplyStatus s = icmp::DecodeEchoDatagram(nullptr, 0, 17, 999);
  EXPECT_EQ(s.Kind, ReplyTimeout);
  EXPECT_EQ(s.ReceivedLength, 0);
  EXPECT_EQ(s.SourceAddress, "0.0.0.0");
  EXPECT_EQ(s.IcmpType, 0);
  EXPECT_EQ(s.SequenceNumber, 17);
  EXPECT_EQ(s.RoundTripMs, 0u);
  EXPECT_EQ(s.ReplyTtl, 0);
}

const icmp::ProbeKey kKey{{198, 51, 100, 2}, 0x0102, 7};

// The datagram with the checksum of its ICMP message (after a 20-byte header) made right.
Bytes WithIcmpChecksum(Bytes d) {
  // The sum runs over its own field, so the old value has to be cleared first. The fixed offsets
  // hold only for a 20-byte outer header followed by at least four ICMP bytes.
  d[22] = d[23] = 0;
  wire::PutLe16(&d[22], wire::InternetChecksum(&d[20], static_cast<int>(d.size()) - 20));
  return d;
}

// The datagram with one bit of its ICMP message flipped, as on a damaged path.
Bytes Damaged(Bytes d) {
  // In an Echo datagram the last byte is filler, so source, identifier and sequence still match
  // and only the checksum gives the damage away.
  d.back() ^= 0x01;
  return d;
}

// An echo message (type 0 or 8) from source with identifier and sequence.
Bytes Echo(std::uint8_t type, std::array<std::uint8_t, 4> source, std::uint16_t id,
           std::uint16_t seq) {
  Bytes d(20, 0);
  d[0] = 0x45;
  d[9] = 1;
  std::copy(source.begin(), source.end(), d.begin() + 12);
  Bytes request(52, 0);
  icmp::ComposeEchoRequest(request.data(), id, seq, 0);
  // Changing the type after composing makes the composed checksum stale; WithIcmpChecksum below
  // computes it again.
  request[0] = type;
  d.insert(d.end(), request.begin(), request.end());
  return WithIcmpChecksum(d);
}

// An ICMP error of the given type from the router, quoting the first quotedBytes bytes of a
// datagram (header with quotedNibble) sent to destination with protocol and the echo fields.
Bytes Error(std::uint8_t type, std::array<std::uint8_t, 4> destination, std::uint16_t id,
            std::uint16_t seq, std::uint8_t protocol = 1, int quotedNibble = 5,
            std::size_t cut = 0) {
  Bytes d(20, 0);
  d[0] = 0x45;
  d[9] = 1;
  d[12] = 192, d[13] = 0, d[14] = 2, d[15] = 1;
  Bytes icmpHeader = {type, 0, 0, 0, 0, 0, 0, 0};
  d.insert(d.end(), icmpHeader.begin(), icmpHeader.end());
  Bytes quoted(static_cast<std::size_t>(quotedNibble) * 4, 0);
  quoted[0] = static_cast<std::uint8_t>(0x40 | quotedNibble);
  quoted[9] = protocol;
  std::copy(destination.begin(), destination.end(), quoted.begin() + 16);
  Bytes request(52, 0);
  icmp::ComposeEchoRequest(request.data(), id, seq, 0);
  // Eight bytes of the request reach exactly to the end of its sequence number. With default
  // arguments the whole error is 20 + 8 + 20 + 8 = 56 bytes.
  quoted.insert(quoted.end(), request.begin(), request.begin() + 8);
  d.insert(d.end(), quoted.begin(), quoted.end());
  // Cutting comes before the checksum is computed, so the shortened message still sums correctly
  // and its rejection must come from the missing quoted byte.
  d.resize(d.size() - cut);
  return WithIcmpChecksum(d);
}

TEST(AnswersProbe, TakesOnlyWhatAnswersThisRequest) {
  const std::array<std::uint8_t, 4> host = kKey.destination, other = {198, 51, 100, 9};
  Bytes shortHeader = Echo(0, host, 0x0102, 7);
  shortHeader[0] = 0x44;
  struct Case {
    const char* what;
    Bytes d;
    bool answers;
  } cases[] = {
      {"our echo reply", Echo(0, host, 0x0102, 7), true},
      {"our echo reply, damaged", Damaged(Echo(0, host, 0x0102, 7)), false},
      {"another process's reply", Echo(0, host, 0x0999, 7), false},
      {"a late reply to an earlier probe", Echo(0, host, 0x0102, 6), false},
      {"a reply from another host", Echo(0, other, 0x0102, 7), false},
      {"our own request seen on loopback", Echo(8, host, 0x0102, 7), false},
      {"unreachable quoting our request", Error(3, host, 0x0102, 7), true},
      {"unreachable quoting our request, damaged", Damaged(Error(3, host, 0x0102, 7)), false},
      {"time exceeded quoting our request", Error(11, host, 0x0102, 7), true},
      // A router's advice to the sender: the request goes on and its answer follows.
      {"redirect quoting our request", Error(5, host, 0x0102, 7), false},
      {"source quench quoting our request", Error(4, host, 0x0102, 7), false},
      {"parameter problem quoting our request", Error(12, host, 0x0102, 7), true},
      {"quoted header with options", Error(3, host, 0x0102, 7, 1, 15), true},
      {"unreachable for another identifier", Error(3, host, 0x0999, 7), false},
      {"unreachable for an earlier sequence", Error(3, host, 0x0102, 6), false},
      {"unreachable for another destination", Error(3, other, 0x0102, 7), false},
      {"unreachable for a UDP datagram", Error(3, host, 0x0102, 7, 17), false},
      {"unreachable quoting too little", Error(3, host, 0x0102, 7, 1, 5, 1), false},
      {"junk", Bytes{0x45, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false},
      {"header length below 20", shortHeader, false},
      {"nothing", Bytes{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(icmp::AnswersProbe(c.d.data(), static_cast<int>(c.d.size()), kKey), c.answers)
        << c.what;
  }
}

TEST(AnswersProbe, NeedsTheWholeEchoHeader) {
  Bytes echo = Echo(0, kKey.destination, 0x0102, 7);
  // The checksum over the original 52 bytes no longer fits the 8 that remain, so it is computed
  // again; otherwise the final check at 28 bytes could not succeed.
  Bytes full = WithIcmpChecksum(Bytes(echo.begin(), echo.begin() + 28));  // header, no data
  for (int n = 0; n < 28; ++n) {
    // Each prefix gets a vector of its own, so the memory ends where the datagram does.
    Bytes cut(full.begin(), full.begin() + n);
    EXPECT_FALSE(icmp::AnswersProbe(cut.data(), n, kKey)) << n << " bytes";
  }
  EXPECT_TRUE(icmp::AnswersProbe(full.data(), 28, kKey));
}

TEST(ProbeKeyOf, ReadsIdentifierAndSequenceOfTheRequest) {
  std::uint8_t request[icmp::kEchoRequestLength] = {};
  icmp::ComposeEchoRequest(request, 0xBEEF, 0x1234, 5);
  // Both numbers change when their bytes are swapped (0xEFBE, 0x3412), so reading must use the
  // byte order ComposeEchoRequest writes. The destination is not part of the ICMP message and is
  // passed in separately.
  icmp::ProbeKey key = icmp::ProbeKeyOf(request, {1, 2, 3, 4});
  EXPECT_EQ(key.identifier, 0xBEEF);
  EXPECT_EQ(key.sequence, 0x1234);
  EXPECT_EQ(key.destination, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

// A ping socket's kernel writes its port (network byte order) over our identifier: the key must
// carry what the request then holds on the wire.
TEST(EchoIdentifierOnWire, IsThePortAsTheKernelWritesItOrOursOnARawSocket) {
  std::uint8_t request[icmp::kEchoRequestLength] = {};
  icmp::ComposeEchoRequest(request, 0xBEEF, 7, 5);
  EXPECT_EQ(icmp::EchoIdentifierOnWire(0xBEEF, std::nullopt), 0xBEEF);
  for (std::uint16_t port : {0x1234, 0x00FF, 0xFFFE}) {
    wire::PutBe16(request + wire::kIcmpIdentifier, port);
    EXPECT_EQ(icmp::EchoIdentifierOnWire(0xBEEF, port),
              icmp::ProbeKeyOf(request, {1, 2, 3, 4}).identifier)
        << port;
  }
}

// IPv6: a datagram as the socket layer shows it, an IPv6 header in front of the ICMPv6 message.
using Address6 = std::array<std::uint8_t, 16>;
const Address6 kHost6{0x20, 0x01, 0x0d, 0xb8, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02};
const Address6 kRouter6{0x20, 0x01, 0x0d, 0xb8, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
const icmp::ProbeKey kKey6{{}, 0x0102, 7, true, kHost6};

Bytes Ip6(std::uint8_t hopLimit, const Address6& source, const Address6& destination,
          const Bytes& payload) {
  Bytes d(40, 0);
  d[0] = 0x60;
  wire::PutBe16(&d[4], static_cast<std::uint16_t>(payload.size()));
  d[6] = wire::kProtocolIcmp6;
  d[7] = hopLimit;
  std::copy(source.begin(), source.end(), d.begin() + 8);
  std::copy(destination.begin(), destination.end(), d.begin() + 24);
  d.resize(40 + payload.size());
  std::copy(payload.begin(), payload.end(), d.begin() + 40);
  return d;
}

// Our echo request (type 128) or its reply (129) with identifier and sequence.
Bytes Echo6(std::uint8_t type, std::uint16_t id, std::uint16_t seq) {
  Bytes request(52, 0);
  icmp::ComposeEchoRequest(request.data(), id, seq, 0);
  icmp::MakeEchoRequest6(request.data());
  request[0] = type;
  return request;
}

// An ICMPv6 error of type from the router quoting our request to destination (cut to cut bytes).
Bytes Error6(std::uint8_t type, const Address6& destination, std::uint16_t id, std::uint16_t seq,
             std::size_t cut = 0) {
  Bytes message(8, 0);
  message[0] = type;
  Bytes quoted = Ip6(128, Address6{}, destination, Echo6(128, id, seq));
  if (cut != 0) quoted.resize(cut);
  message.insert(message.end(), quoted.begin(), quoted.end());
  return Ip6(64, kRouter6, Address6{}, message);
}

TEST(AnswersProbe6, OnlyWhatAnswersTheProbeOverICMPv6) {
  Address6 other = kHost6;
  other[15] = 3;
  struct Case {
    const char* what;
    Bytes d;
    bool answers;
  } cases[] = {
      {"our echo reply", Ip6(63, kHost6, {}, Echo6(129, 0x0102, 7)), true},
      {"from another address", Ip6(63, other, {}, Echo6(129, 0x0102, 7)), false},
      {"another identifier", Ip6(63, kHost6, {}, Echo6(129, 0x0201, 7)), false},
      {"another sequence", Ip6(63, kHost6, {}, Echo6(129, 0x0102, 8)), false},
      {"an echo request", Ip6(63, kHost6, {}, Echo6(128, 0x0102, 7)), false},
      {"an IPv4 echo reply's type", Ip6(63, kHost6, {}, Echo6(0, 0x0102, 7)), false},
      {"unreachable quoting ours", Error6(1, kHost6, 0x0102, 7), true},
      {"time exceeded quoting ours", Error6(3, kHost6, 0x0102, 7), true},
      {"unreachable quoting another request", Error6(1, kHost6, 0x0102, 6), false},
      {"unreachable quoting a request elsewhere", Error6(1, other, 0x0102, 7), false},
      {"quote cut before the echo header", Error6(1, kHost6, 0x0102, 7, 44), false},
      {"packet too big quoting ours", Error6(2, kHost6, 0x0102, 7), false},
      {"parameter problem quoting ours", Error6(4, kHost6, 0x0102, 7), false},
      {"a redirect", Error6(137, kHost6, 0x0102, 7), false},
      {"an IPv4 datagram", Echo(0, {198, 51, 100, 2}, 0x0102, 7), false},
      {"header alone", Ip6(63, kHost6, {}, {}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(icmp::AnswersProbe(c.d.data(), static_cast<int>(c.d.size()), kKey6), c.answers)
        << c.what;
  }
}

TEST(DecodeEchoDatagram6, HopLimitAndSourceFromTheIPv6Header) {
  Bytes echo = Ip6(63, kHost6, {}, Echo6(129, 0x0102, 7));
  TReplyStatus s = icmp::DecodeEchoDatagram(echo.data(), static_cast<int>(echo.size()), 8, 0, true);
  EXPECT_EQ(s.Kind, ReplyEcho);
  EXPECT_EQ(s.IcmpType, 129);
  EXPECT_EQ(s.SourceAddress, "2001:db8:100::2");
  EXPECT_EQ(s.ReplyTtl, 63);
  EXPECT_EQ(s.SequenceNumber, 7);
  EXPECT_EQ(s.ReceivedLength, 92);
  struct Case {
    std::uint8_t type;
    ReplyKind kind;
  } errors[] = {{1, ReplyUnreachable}, {3, ReplyTtlExceeded}};
  for (const Case& c : errors) {
    Bytes d = Error6(c.type, kHost6, 0x0102, 7);
    s = icmp::DecodeEchoDatagram(d.data(), static_cast<int>(d.size()), 8, 0, true);
    EXPECT_EQ(s.Kind, c.kind);
    EXPECT_EQ(s.SourceAddress, "2001:db8:2::1");
  }
  Bytes tooBig = Error6(2, kHost6, 0x0102, 7);
  EXPECT_THROW(icmp::DecodeEchoDatagram(tooBig.data(), static_cast<int>(tooBig.size()), 8, 0, true),
               EIcmpException);
  EXPECT_THROW(icmp::DecodeEchoDatagram(echo.data(), 47, 8, 0, true), EIcmpException);
  EXPECT_EQ(icmp::DecodeEchoDatagram(echo.data(), 0, 8, 0, true).SourceAddress, "::");
}

}  // namespace
