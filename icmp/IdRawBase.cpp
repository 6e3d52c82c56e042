/*
 * Sends and receives datagrams on a raw IPv4 socket that is allocated on first use. Both
 * directions go through OpenSocket, so either may come first.
 */
#include "icmp/IdRawBase.h"

TIdRawBase::TIdRawBase() : RawSocket(std::make_unique<platform::TIdSocketHandle>()) {
  SetBufferSize(8192);
}

TIdRawBase::~TIdRawBase() = default;

void TIdRawBase::SetBufferSize(std::int32_t value) {
  // A stream cannot be shorter than empty.
  BufferStream.resize(static_cast<std::size_t>(value > 0 ? value : 0));
}

platform::TIdSocketHandle& TIdRawBase::OpenSocket() {
  if (!RawSocket->HandleAllocated()) RawSocket->Allocate(platform::Id_SOCK_RAW, FProtocol);
  // Applied on every call, so a changed OutgoingTtl also reaches a socket that is already open.
  RawSocket->SetSockOpt(platform::Id_IPPROTO_IP, platform::Id_IP_TTL, OutgoingTtl);
  return *RawSocket;
}

void TIdRawBase::SendDatagram(const std::string& host, std::int32_t port,
                              const std::uint8_t* buffer, std::int32_t size) {
  std::string address = platform::ResolveHost(host);
  OpenSocket().SendTo(address, port, buffer, size);
  // Recorded after the send, so one that throws leaves the former destination in place.
  platform::ParseIPv4(address, FLastDestination);
}

std::int32_t TIdRawBase::ReceiveDatagram(std::uint8_t* buffer, std::int32_t count,
                                         std::int32_t timeout) {
  if (count <= 0 || buffer == nullptr) return 0;
  if (timeout < 0) timeout = FReceiveTimeout;
  if (!OpenSocket().Readable(timeout)) return 0;
  return OpenSocket().Recv(buffer, count);
}
