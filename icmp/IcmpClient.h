#pragma once
// One ICMP echo exchange per ProbeHost: compose, send, wait for the datagram that answers it,
// decode it and hand the outcome to OnReply.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include "icmp/RawClient.h"
#include "icmp/ReplyStatus.h"

class TIcmpClient;
using TOnReplyEvent = std::function<void(TIcmpClient& ASender, const TReplyStatus& AReplyStatus)>;

// Where the request's send time and identifier come from; tests fix them. The process id is read
// once, with the client: it does not change while the process lives.
struct IcmpClock {
  std::function<std::uint32_t()> tickCount;
  std::uint32_t processId = 0;
};

class TIcmpClient : public TRawClient {
 public:
  static constexpr std::int32_t kBufferLength = 1024;
  // Room for any IPv4 datagram (its total length is a 16-bit count), so that none is cut.
  static constexpr std::int32_t kDatagramRoom = 65535;

  TIcmpClient();  // starts the socket layer with the first component of the process

  // One exchange; calls OnReply before it returns, or throws. Either way the socket is closed.
  void ProbeHost();
  TOnReplyEvent OnReply;
  const TReplyStatus& LastStatus() const { return lastStatus_; }
  // The exchange's round trip, to the microsecond (rounded up): from right before the send to the
  // answer's arrival as the system tells it, not to when this thread got to read it; zero for a
  // time-out. Set before OnReply is called; RoundTripMs of the status stays the echoed tick
  // count's.
  std::chrono::microseconds RoundTrip() const { return roundTrip_; }

  // The steps of ProbeHost.
  void ComposeRequest();
  std::uint16_t RequestChecksum() const;
  void TransmitRequest();
  void CollectReply();
  // Decodes the datagram of count bytes, whose first bytes (up to kBufferLength) are in
  // ReplyBuffer, into status and calls OnReply.
  void DecodeReply(std::int32_t count, TReplyStatus& status);

  void SetClock(IcmpClock clock) { clock_ = std::move(clock); }
  std::uint16_t NextSequence() const { return nextSequence_; }
  const std::uint8_t* RequestBuffer() const { return requestBuffer_.data(); }
  std::int32_t RequestLength() const { return requestLength_; }
  std::uint8_t* ReplyBuffer() { return replyBuffer_.data(); }

 private:
  // The round trip of an answer that arrived at arrivedAt and was read at seen.
  std::chrono::microseconds RoundTripTo(platform::SocketClock::time_point arrivedAt,
                                        std::chrono::steady_clock::time_point seen) const;

  std::array<std::uint8_t, kBufferLength> replyBuffer_{};
  std::array<std::uint8_t, kBufferLength> requestBuffer_{};
  std::uint16_t nextSequence_ = 0;
  std::int32_t requestLength_ = 0;
  TReplyStatus lastStatus_;
  std::chrono::steady_clock::time_point sentAt_;
  std::chrono::microseconds roundTrip_{0};
  IcmpClock clock_;
  // What each receive lands in; its pages are only touched as far as datagrams reach.
  std::unique_ptr<std::uint8_t[]> datagram_;
};
