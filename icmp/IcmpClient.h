#pragma once
// One ICMP echo exchange per ProbeHost: compose, send, wait for the datagram that answers it,
// decode it and hand the outcome to OnReply.
#include <array>
#include <cstdint>
#include <functional>
#include "icmp/RawClient.h"
#include "icmp/ReplyStatus.h"

class TIcmpClient;
using TOnReplyEvent = std::function<void(TIcmpClient& ASender, const TReplyStatus& AReplyStatus)>;

// Where the request's send time and identifier come from; tests fix them. The process id is read
// once, with the client: it does not change while the process lives.
struct IcmpClock {
  std::function<std::uint32_t()> TickCount;
  std::uint32_t ProcessId = 0;
};

class TIcmpClient : public TRawClient {
 public:
  static constexpr std::int32_t kBufferLength = 1024;

  TIcmpClient();  // starts the socket layer with the first component of the process

  // One exchange; calls OnReply before it returns, or throws.
  void ProbeHost();
  TOnReplyEvent OnReply;
  const TReplyStatus& LastStatus() const { return FLastStatus; }

  // The steps of ProbeHost.
  void ComposeRequest();
  std::uint16_t RequestChecksum() const;
  void TransmitRequest();
  void CollectReply();
  // Decodes the count bytes of ReplyBuffer into status and calls OnReply.
  void DecodeReply(std::int32_t count, TReplyStatus& status);

  void SetClock(IcmpClock clock) { Clock = std::move(clock); }
  std::uint16_t NextSequence() const { return FNextSequence; }
  const std::uint8_t* RequestBuffer() const { return FRequestBuffer.data(); }
  std::int32_t RequestLength() const { return FRequestLength; }
  std::uint8_t* ReplyBuffer() { return FReplyBuffer.data(); }

 private:
  std::array<std::uint8_t, kBufferLength> FReplyBuffer{};
  std::array<std::uint8_t, kBufferLength> FRequestBuffer{};
  std::uint16_t FNextSequence = 0;
  std::int32_t FRequestLength = 0;
  TReplyStatus FLastStatus;
  IcmpClock Clock;
};
