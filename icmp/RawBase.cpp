#include "icmp/RawBase.h"

TRawBase::TRawBase() : RawSocket(std::make_unique<platform::TSocketHandle>()) {
  SetBufferSize(8192);
}

TRawBase::~TRawBase() = default;

void TRawBase::SetBufferSize(std::int32_t value) {
  // A stream cannot be shorter than empty.
  BufferStream.resize(static_cast<std::size_t>(value > 0 ? value : 0));
}

platform::TSocketHandle& TRawBase::OpenSocket() {
  // The time to live never changes, so once per socket applies it for good; a socket that
  // refused it is not kept, so the next call starts afresh.
  if (RawSocket->HandleAllocated() && RawSocket->IsV6() != wantV6_) RawSocket->CloseSocket();
  if (!RawSocket->HandleAllocated()) {
    RawSocket->Allocate(platform::kSocketTypeRaw, wantV6_ ? protocolV6_ : protocol_, wantV6_);
    try {
      RawSocket->SetSockOpt(platform::kLevelIp, platform::kOptionIpTtl, OutgoingTtl);
    } catch (...) {
      RawSocket->CloseSocket();
      throw;
    }
  }
  return *RawSocket;
}

void TRawBase::SendDatagram(const std::string& host, std::int32_t port, const std::uint8_t* buffer,
                            std::int32_t size) {
  SendDatagramTo(ResolveDestination(host), port, buffer, size);
}

void TRawBase::SendDatagramTo(const platform::HostAddress& address, std::int32_t port,
                              const std::uint8_t* buffer, std::int32_t size) {
  wantV6_ = address.v6;
  OpenSocket().SendTo(address, port, buffer, size, &lastSendTime_);
  lastDestination_ = address;
}

std::int32_t TRawBase::ReceiveDatagram(std::uint8_t* buffer, std::int32_t count,
                                       std::int32_t timeout) {
  platform::SocketClock::time_point arrival;
  return ReceiveDatagram(buffer, count, timeout, arrival);
}

std::int32_t TRawBase::ReceiveDatagram(std::uint8_t* buffer, std::int32_t count,
                                       std::int32_t timeout,
                                       platform::SocketClock::time_point& arrival) {
  if (count <= 0 || buffer == nullptr) return 0;
  if (timeout < 0) timeout = receiveTimeout_;
  if (!OpenSocket().Readable(timeout)) return 0;
  return OpenSocket().RecvStamped(buffer, count, arrival);
}
