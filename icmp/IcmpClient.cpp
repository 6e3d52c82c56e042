#include "icmp/IcmpClient.h"

#include <algorithm>
#include <chrono>
#include "icmp/IcmpWire.h"
#include "platform/base/ScopeExit.h"
#include "platform/net/TickClock.h"
#include "platform/net/WinsockErrors.h"

TIcmpClient::TIcmpClient()
    : clock_{platform::TickCount, platform::CurrentProcessId()},
      datagram_(std::make_unique_for_overwrite<std::uint8_t[]>(kDatagramRoom)) {
  SetProtocol(wire::kProtocolIcmp);
  SetProtocolV6(wire::kProtocolIcmp6);
  SetReceiveTimeout(5000);
}

void TIcmpClient::ProbeHost() {
  // Also when a step fails: a socket kept would hand the next probe what queued meanwhile.
  ComposeRequest();
  platform::ScopeExit closer([this] { CloseSocket(); });
  TransmitRequest();
  CollectReply();
}

void TIcmpClient::ComposeRequest() {
  requestLength_ = icmp::kEchoRequestLength;
  requestBuffer_.fill(0);
  std::uint16_t sequence = nextSequence_++;
  icmp::ComposeEchoRequest(requestBuffer_.data(), static_cast<std::uint16_t>(clock_.processId),
                           sequence, clock_.tickCount());
}

std::uint16_t TIcmpClient::RequestChecksum() const {
  // Over the request as composed, with its checksum field taken as zero.
  auto request = requestBuffer_;
  request[wire::kIcmpChecksum] = request[wire::kIcmpChecksum + 1] = 0;
  return wire::InternetChecksum(request.data(), requestLength_);
}

void TIcmpClient::TransmitRequest() {
  platform::HostAddress address = ResolveDestination(Host());
  if (address.v6) icmp::MakeEchoRequest6(requestBuffer_.data());
  sentAt_ = std::chrono::steady_clock::now();
  SendDatagramTo(address, Port(), requestBuffer_.data(), requestLength_);
}

std::chrono::microseconds TIcmpClient::RoundTripTo(
    platform::SocketClock::time_point arrivedAt, std::chrono::steady_clock::time_point seen) const {
  // The system's times leave out how late this thread got to run. The monotonic clock, read
  // before the send and after the receive, bounds them; it stands in for a time outside that
  // bound (a clock set meanwhile).
  auto system = arrivedAt - LastSendTime();
  auto bound = seen - sentAt_;
  return std::chrono::ceil<std::chrono::microseconds>(
      system.count() < 0 || system > bound ? bound : system);
}

void TIcmpClient::CollectReply() {
  // Only a datagram that answers this request counts; anything else the raw socket sees (our
  // own request on loopback, other processes' replies, late replies) is passed over while
  // the time-out lasts.
  icmp::ProbeKey key = icmp::ProbeKeyOf(requestBuffer_.data(), LastDestination().v4);
  key.v6 = LastDestination().v6;
  key.destination6 = LastDestination().v6Bytes;
  // Where the system writes its own identifier into the request, the answer carries that one.
  key.identifier = icmp::EchoIdentifierOnWire(key.identifier, StandInPort());
  using SteadyClock = std::chrono::steady_clock;
  // A negative ReceiveTimeout is the wait's own affair (-2: no limit), so it sets no deadline.
  const bool noDeadline = ReceiveTimeout() < 0;
  const auto deadline =
      SteadyClock::now() + std::chrono::milliseconds(noDeadline ? 0 : ReceiveTimeout());
  std::int32_t timeout = -1;  // the first wait is the whole ReceiveTimeout
  roundTrip_ = std::chrono::microseconds(0);
  std::int32_t n;
  for (;;) {
    platform::SocketClock::time_point arrivedAt;
    n = ReceiveDatagram(datagram_.get(), kDatagramRoom, timeout, arrivedAt);
    auto seen = SteadyClock::now();
    // A datagram too long for the room cannot answer a 52-byte request: passed over too.
    if (n == -1 && platform::LastSocketError() != platform::kWSAEMSGSIZE)
      platform::CheckForSocketError(-1);
    if (n == 0) break;
    if (n > 0 && icmp::AnswersProbe(datagram_.get(), n, key)) {
      roundTrip_ = RoundTripTo(arrivedAt, seen);
      break;
    }
    if (!noDeadline) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0) {
        n = 0;
        break;
      }
      timeout = static_cast<std::int32_t>(left.count());
    }
  }
  replyBuffer_.fill(0);
  std::copy_n(datagram_.get(), std::min(n, kBufferLength), replyBuffer_.data());
  TReplyStatus status;
  DecodeReply(n, status);
  lastStatus_ = status;
}

void TIcmpClient::DecodeReply(std::int32_t count, TReplyStatus& status) {
  // A longer datagram is decoded from its first bytes, those that ReplyBuffer holds.
  status = icmp::DecodeEchoDatagram(replyBuffer_.data(), std::min(count, kBufferLength),
                                    nextSequence_, clock_.tickCount(), LastDestination().v6);
  if (count > 0) status.ReceivedLength = count;
  if (OnReply) OnReply(*this, status);
}
