// The echo client without a network: its defaults, the request it composes, the empty
// receive, and decoding into the reply event.
#include <gtest/gtest.h>

#include <cstring>
#include "icmp/IcmpException.h"
#include "icmp/IcmpClient.h"

namespace {

// Drives TIcmpClient through its buffers: ComposeRequest fills the request and advances the
// sequence number, and DecodeReply reads bytes the test has placed in the reply buffer and passes
// the result to OnReply. Nothing is sent. A fixed tick count and process id make the request
// bytes, the checksum and the round trip exact.
IcmpClock FixedClock(std::uint32_t tick, std::uint32_t pid) {
  return {[tick] { return tick; }, pid};
}

TEST(IcmpClient, StartsWithItsDefaults) {
  TIcmpClient client;
  EXPECT_EQ(client.ReceiveTimeout(), 5000);
  EXPECT_EQ(client.Host(), "");
  EXPECT_EQ(client.Port(), 0);
  EXPECT_EQ(client.Protocol(), 1);
  EXPECT_EQ(client.BufferSize(), 8192);
  EXPECT_EQ(client.NextSequence(), 0);
  EXPECT_FALSE(client.SocketAllocated());
  const TReplyStatus& s = client.LastStatus();
  EXPECT_EQ(s.ReceivedLength, 0);
  EXPECT_EQ(s.SourceAddress, "");
  EXPECT_EQ(s.Kind, ReplyEcho);

  TRawClient raw;
  EXPECT_EQ(raw.ReceiveTimeout(), 0);
  EXPECT_EQ(raw.Protocol(), 255);
  raw.SetBufferSize(100);
  EXPECT_EQ(raw.BufferSize(), 100);
}

TEST(IcmpClient, NumbersRequestsFromZeroAndWrapsAfter65535) {
  TIcmpClient client;
  auto sequenceBytes = [&] {
    client.ComposeRequest();
    // Bytes 6 and 7 hold the sequence number, low byte first: 1 reads as 01 00.
    return std::vector<std::uint8_t>(client.RequestBuffer() + 6, client.RequestBuffer() + 8);
  };
  EXPECT_EQ(sequenceBytes(), (std::vector<std::uint8_t>{0x00, 0x00}));
  EXPECT_EQ(sequenceBytes(), (std::vector<std::uint8_t>{0x01, 0x00}));
  // Numbers 0 and 1 are used, so the loop takes 2 to 65534 and leaves 65535 for the next call.
  for (int i = 2; i < 65535; ++i) client.ComposeRequest();
  EXPECT_EQ(sequenceBytes(), (std::vector<std::uint8_t>{0xFF, 0xFF}));
  EXPECT_EQ(client.NextSequence(), 0);
  EXPECT_EQ(sequenceBytes(), (std::vector<std::uint8_t>{0x00, 0x00}));
}

TEST(IcmpClient, SendsTheLow16BitsOfTheProcessIdAndTheTickCount) {
  // 258 is 0x0102, the low half of 0x00070102 too, so both ids must give the bytes 02 01.
  for (std::uint32_t pid : {258u, 0x00070102u}) {
    TIcmpClient client;
    client.SetClock(FixedClock(0x0A0B0C0D, pid));
    client.ComposeRequest();
    const std::uint8_t* r = client.RequestBuffer();
    EXPECT_EQ(client.RequestLength(), 52);
    EXPECT_EQ(r[4], 0x02);
    EXPECT_EQ(r[5], 0x01);
    EXPECT_EQ(std::vector<std::uint8_t>(r + 8, r + 12),
              (std::vector<std::uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
  }
}

TEST(IcmpClient, RequestChecksumIsTheStoredOne) {
  TIcmpClient client;
  client.SetClock(FixedClock(0, 1));
  client.ComposeRequest();
  EXPECT_EQ(client.RequestChecksum(), 0xABA2);
  EXPECT_EQ(client.RequestBuffer()[2], 0xA2);
  EXPECT_EQ(client.RequestBuffer()[3], 0xAB);
}

TEST(RawBase, ReceiveWithoutRoomReturnsZeroAndCreatesNoSocket) {
  TIcmpClient client;
  std::uint8_t buffer[16];
  EXPECT_EQ(client.ReceiveDatagram(buffer, 0, 0), 0);
  EXPECT_EQ(client.ReceiveDatagram(buffer, -5, 0), 0);
  // A null buffer counts as no room, whatever the count says.
  EXPECT_EQ(client.ReceiveDatagram(nullptr, 16, 0), 0);
  EXPECT_FALSE(client.SocketAllocated());
}

TEST(IcmpClient, DecodeReplyHandsTheStatusToOnReply) {
  TIcmpClient client;
  client.SetClock(FixedClock(1300, 1));
  client.ComposeRequest();  // NextSequence is now 1
  std::vector<TReplyStatus> seen;
  client.OnReply = [&](TIcmpClient& sender, const TReplyStatus& status) {
    EXPECT_EQ(&sender, &client);
    seen.push_back(status);
  };
  // 0x45 means a 20-byte IP header, so the ICMP message starts at byte 20: type 0, identifier 1,
  // sequence 5.
  const std::uint8_t reply[28] = {0x45, 0, 0,   0, 0, 0, 0, 0, 64, 1, 0, 0, 127, 0,
                                  0,    1, 127, 0, 0, 1, 0, 0, 0,  0, 1, 0, 5,   0};
  std::memcpy(client.ReplyBuffer(), reply, sizeof reply);
  TReplyStatus status;
  client.DecodeReply(sizeof reply, status);
  client.DecodeReply(0, status);
  // Must stop the test on failure, since both entries are indexed below.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Kind, ReplyEcho);
  EXPECT_EQ(seen[0].SourceAddress, "127.0.0.1");
  EXPECT_EQ(seen[0].SequenceNumber, 5);
  EXPECT_EQ(seen[0].RoundTripMs, 1300u);  // the send time lies past the 28 bytes: zero
  EXPECT_EQ(seen[1].Kind, ReplyTimeout);
  // A timeout has no datagram to take a number from; it carries NextSequence, one past the
  // composed request's 0.
  EXPECT_EQ(seen[1].SequenceNumber, 1);

  client.OnReply = nullptr;
  EXPECT_NO_THROW(client.DecodeReply(0, status));
  // Byte 20 is the ICMP type; this one raises instead of yielding a status.
  client.ReplyBuffer()[20] = 5;  // a redirect
  EXPECT_THROW(client.DecodeReply(sizeof reply, status), EIcmpException);
}

}  // namespace
