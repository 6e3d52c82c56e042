#include "icmp/IcmpClient.h"

#include <chrono>
#include "icmp/IcmpWire.h"
#include "platform/TickClock.h"

TIcmpClient::TIcmpClient() : Clock{platform::TickCount, platform::CurrentProcessId()} {
  SetProtocol(icmp::kProtocolIcmp);
  SetReceiveTimeout(5000);
}

void TIcmpClient::ProbeHost() {
  ComposeRequest();
  TransmitRequest();
  CollectReply();
  OpenSocket().CloseSocket();
}

void TIcmpClient::ComposeRequest() {
  FRequestLength = icmp::kEchoRequestLength;
  FRequestBuffer.fill(0);
  std::uint16_t sequence = FNextSequence++;
  icmp::ComposeEchoRequest(FRequestBuffer.data(), static_cast<std::uint16_t>(Clock.ProcessId),
                           sequence, Clock.TickCount());
}

std::uint16_t TIcmpClient::RequestChecksum() const {
  // Over the request as composed, with its checksum field taken as zero.
  auto request = FRequestBuffer;
  request[icmp::kIcmpChecksum] = request[icmp::kIcmpChecksum + 1] = 0;
  return icmp::InternetChecksum(request.data(), FRequestLength);
}

void TIcmpClient::TransmitRequest() {
  SendDatagram(Host(), Port(), FRequestBuffer.data(), FRequestLength);
}

void TIcmpClient::CollectReply() {
  // Only a datagram that answers this request counts; anything else the raw socket sees (our
  // own request on loopback, other processes' replies, late replies) is passed over while
  // the time-out lasts.
  icmp::TProbeKey key = icmp::ProbeKeyOf(FRequestBuffer.data(), LastDestination());
  // Where the system writes its own identifier into the request, the answer carries that one.
  key.Identifier = EchoIdentifierOnWire(key.Identifier);
  using SteadyClock = std::chrono::steady_clock;
  // A negative ReceiveTimeout is the wait's own affair (-2: no limit), so it sets no deadline.
  const bool no_deadline = ReceiveTimeout() < 0;
  const auto deadline =
      SteadyClock::now() + std::chrono::milliseconds(no_deadline ? 0 : ReceiveTimeout());
  std::int32_t timeout = -1;  // the first wait is the whole ReceiveTimeout
  std::int32_t n;
  for (;;) {
    FReplyBuffer.fill(0);
    n = ReceiveDatagram(FReplyBuffer.data(), kBufferLength, timeout);
    if (n == -1) platform::CheckForSocketError(-1);
    if (n == 0 || icmp::AnswersProbe(FReplyBuffer.data(), n, key)) break;
    if (!no_deadline) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0) {
        n = 0;
        break;
      }
      timeout = static_cast<std::int32_t>(left.count());
    }
  }
  TReplyStatus status;
  DecodeReply(n, status);
  FLastStatus = status;
}

void TIcmpClient::DecodeReply(std::int32_t count, TReplyStatus& status) {
  status = icmp::DecodeEchoDatagram(FReplyBuffer.data(), count, FNextSequence, Clock.TickCount());
  if (OnReply) OnReply(*this, status);
}
