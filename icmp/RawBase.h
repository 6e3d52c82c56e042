#pragma once
// One raw IPv4 socket, opened on demand: send a buffer to a host, receive one datagram.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/net/SocketStack.h"

class TRawBase {
 public:
  TRawBase();
  virtual ~TRawBase();
  TRawBase(const TRawBase&) = delete;
  TRawBase& operator=(const TRawBase&) = delete;

  std::int32_t BufferSize() const { return static_cast<std::int32_t>(BufferStream.size()); }
  void SetBufferSize(std::int32_t value);
  const std::string& Host() const { return host_; }
  void SetHost(const std::string& value) { host_ = value; }
  std::int32_t Port() const { return port_; }
  void SetPort(std::int32_t value) { port_ = value; }
  std::int32_t Protocol() const { return protocol_; }
  void SetProtocol(std::int32_t value) { protocol_ = value; }
  // The IP protocol of an IPv6 socket (ICMPv6 is a protocol of its own).
  std::int32_t ProtocolV6() const { return protocolV6_; }
  void SetProtocolV6(std::int32_t value) { protocolV6_ = value; }
  // The family a host name is looked up in; an address of either family needs none.
  platform::AddressFamily Family() const { return family_; }
  void SetFamily(platform::AddressFamily value) { family_ = value; }
  std::int32_t ReceiveTimeout() const { return receiveTimeout_; }
  void SetReceiveTimeout(std::int32_t value) { receiveTimeout_ = value; }

  // The socket, allocated with Protocol and the time to live if it was not, in the family of
  // the last destination sent to.
  platform::TSocketHandle& OpenSocket();
  // Resolves host (before the socket is touched), opens the socket and sends size bytes.
  void SendDatagram(const std::string& host, std::int32_t port, const std::uint8_t* buffer,
                    std::int32_t size);
  // host as an address of the configured family; raises ESocketError.
  platform::HostAddress ResolveDestination(const std::string& host) const {
    return platform::ResolveHost(host, family_);
  }
  // Opens the socket for the address's family and sends size bytes to it.
  void SendDatagramTo(const platform::HostAddress& address, std::int32_t port,
                      const std::uint8_t* buffer, std::int32_t size);
  // One datagram: its byte count, 0 when nothing came within timeout ms (negative: the
  // ReceiveTimeout) or when there is no room, -1 when the receive failed.
  std::int32_t ReceiveDatagram(std::uint8_t* buffer, std::int32_t count, std::int32_t timeout);
  // The same, with the time the datagram arrived (see TSocketHandle::RecvStamped); arrival is
  // left alone when nothing is received.
  std::int32_t ReceiveDatagram(std::uint8_t* buffer, std::int32_t count, std::int32_t timeout,
                               platform::SocketClock::time_point& arrival);

  bool SocketAllocated() const { return RawSocket->HandleAllocated(); }
  // Closes the socket if it is allocated.
  void CloseSocket() { RawSocket->CloseSocket(); }

 protected:
  // The address that the last SendDatagram went to, and the time right before it was sent.
  const platform::HostAddress& LastDestination() const { return lastDestination_; }
  platform::SocketClock::time_point LastSendTime() const { return lastSendTime_; }
  // The local port of the datagram socket that stands in for a refused raw one; none for a raw
  // socket.
  std::optional<std::uint16_t> StandInPort() const { return RawSocket->StandInPort(); }

 private:
  platform::SocketStackUse stackUse_;  // first member: the layer outlives the socket
  std::unique_ptr<platform::TSocketHandle> RawSocket;
  std::vector<std::uint8_t> BufferStream;
  std::string host_;
  std::int32_t port_ = 0;
  std::int32_t receiveTimeout_ = 0;
  std::int32_t protocol_ = 255;
  std::int32_t protocolV6_ = 255;
  platform::AddressFamily family_ = platform::AddressFamily::V4;
  bool wantV6_ = false;  // the family of the socket that OpenSocket allocates
  std::int32_t OutgoingTtl = 128;
  platform::HostAddress lastDestination_{};
  platform::SocketClock::time_point lastSendTime_{};
};
