#pragma once
// What the net tests share: a client whose outcomes the test keeps, and a raw socket of the
// test's own that watches the ICMP traffic reaching the machine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "icmp/IcmpClient.h"
#include "platform/net/IPv4Address.h"
#include "wire/ByteOrder.h"
#include "wire/IcmpLayout.h"

// A client whose reports through OnReply are kept, one probe at a time.
struct CapturedProbe {
  TIcmpClient client;
  std::vector<TReplyStatus> replies;
  std::chrono::microseconds roundTrip{-1};  // the last one, as the client gives it inside OnReply

  explicit CapturedProbe(const std::string& host = "", std::int32_t timeout = 3000) {
    client.SetHost(host);
    client.SetReceiveTimeout(timeout);
    client.OnReply = [this](TIcmpClient& sender, const TReplyStatus& s) {
      replies.push_back(s);
      roundTrip = sender.RoundTrip();
    };
  }
  CapturedProbe(const CapturedProbe&) = delete;
  CapturedProbe& operator=(const CapturedProbe&) = delete;

  // One probe: it reports exactly one outcome, which is returned, and leaves no socket open.
  TReplyStatus Run() {
    replies.clear();
    client.ProbeHost();
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_FALSE(client.SocketAllocated());
    return replies.empty() ? TReplyStatus{} : replies.back();
  }
  TReplyStatus Run(const std::string& host, std::int32_t timeout) {
    client.SetHost(host);
    client.SetReceiveTimeout(timeout);
    return Run();
  }
};

// One ICMP datagram as a raw socket receives it, with its IPv4 header.
struct SeenDatagram {
  const std::uint8_t* bytes;
  int length;

  int IcmpAt() const { return (bytes[wire::kIpVersionAndLength] & 0x0F) * 4; }
  bool From(const char* address) const {
    return platform::AddressToText(bytes + wire::kIpSource) == address;
  }
  bool IsEchoReply() const {
    return length >= IcmpAt() + wire::kIcmpHeaderLength &&
           bytes[IcmpAt() + wire::kIcmpType] == wire::kIcmpEchoReply;
  }
  // Identifier and sequence as the tests compose them (least significant byte first).
  std::uint16_t Identifier() const { return wire::Le16(bytes + IcmpAt() + wire::kIcmpIdentifier); }
  std::uint16_t Sequence() const { return wire::Le16(bytes + IcmpAt() + wire::kIcmpSequence); }
};

// A raw ICMP socket of the test's own, open from its construction: it receives every ICMP
// datagram that reaches the machine from then on, as every other raw ICMP socket open then does.
class IcmpWatch {
 public:
  IcmpWatch() : room_(std::make_unique<std::uint8_t[]>(TIcmpClient::kDatagramRoom)) {
    raw_.SetProtocol(wire::kProtocolIcmp);
    raw_.OpenSocket();
  }

  // Reads what arrives until `seen` has returned true `count` times, within `milliseconds`.
  bool Await(const std::function<bool(const SeenDatagram&)>& seen, int count = 1,
             int milliseconds = 10000) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (count > 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      std::int32_t n = raw_.ReceiveDatagram(room_.get(), TIcmpClient::kDatagramRoom,
                                            static_cast<std::int32_t>(left.count()));
      if (n > wire::kIpMinHeaderLength && seen(SeenDatagram{room_.get(), n})) --count;
    }
    return true;
  }

  // An echo reply from `address` longer than `longerThan` bytes arrives.
  bool AwaitEchoReplyFrom(const char* address, int longerThan = 0) {
    return Await([&](const SeenDatagram& d) {
      return d.length > longerThan && d.IsEchoReply() && d.From(address);
    });
  }

 private:
  TRawClient raw_;
  std::unique_ptr<std::uint8_t[]> room_;
};
