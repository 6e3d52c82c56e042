#pragma once
// The socket stack: a few verbs over Winsock 1.1 (wsock32.dll) on Windows and BSD sockets
// elsewhere. Levels, options and error numbers use the Winsock 1.1 numbering on both targets.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include "platform/net/HostAddress.h"
#include "platform/net/IPv4Address.h"
#include "platform/net/NetException.h"
#include "platform/net/SocketClock.h"

namespace platform {

inline constexpr std::int32_t kSocketTypeRaw = 3;
inline constexpr std::int32_t kLevelIp = 0;
inline constexpr std::int32_t kOptionIpTtl = 7;  // wsock32.dll's number; ws2_32 and Linux differ

using NativeSocket = std::intptr_t;
inline constexpr NativeSocket kInvalidNativeSocket = -1;

// Holds the socket layer for its lifetime: the first living use starts it, the last one stops
// it. Created and destroyed on one thread, as the layer counts without a lock.
class SocketStackUse {
 public:
  SocketStackUse();
  ~SocketStackUse();
  SocketStackUse(const SocketStackUse&) = delete;
  SocketStackUse& operator=(const SocketStackUse&) = delete;
};

// "LOCALHOST" in any case is 127.0.0.1, an address stays as it is, anything else is looked up
// (first IPv4 address; "" stands for the machine's own name, and gives 127.0.0.1 when that does
// not resolve). A failed lookup raises ESocketError (11001 for a name not found).
IPv4Address ResolveHost(const std::string& host);
// The same for either family: an IPv4 or IPv6 address (an IPv6 one with its zone, fe80::1%eth0)
// is used as it is whatever the family, "LOCALHOST" is ::1 for V6, and a name is looked up in
// the family asked for (Any: IPv4 first, then IPv6).
HostAddress ResolveHost(const std::string& host, AddressFamily family);

// What to do when no ICMP socket can be opened for want of privilege, in words for the one who
// runs program (its path): the system's ways of granting one.
std::string IcmpPrivilegeAdvice(const std::string& program);

// The Winsock error of the calling thread's last failed socket call.
std::int32_t LastSocketError();

// Raises ESocketError with LastSocketError() when result is -1.
void CheckForSocketError(std::int32_t result);

// One socket: allocated or not. Closing is idempotent; destruction closes.
class TSocketHandle {
 public:
  TSocketHandle();
  ~TSocketHandle();  // closes
  TSocketHandle(const TSocketHandle&) = delete;
  TSocketHandle& operator=(const TSocketHandle&) = delete;

  // Closes any socket held, then opens an AF_INET socket (AF_INET6 for v6); raises
  // EInvalidSocket.
  void Allocate(std::int32_t type, std::int32_t protocol, bool v6 = false);
  // setsockopt with a 32-bit value; failures go through the socket-error check. On an IPv6
  // socket the time to live is the unicast hop limit.
  void SetSockOpt(std::int32_t level, std::int32_t option, std::int32_t value);
  // One sendto of size bytes; raises EPackageSizeTooBig, ESocketError or ENotAllBytesSent. With
  // startedAt, the time right before the datagram was handed to the system.
  void SendTo(const IPv4Address& address, std::int32_t port, const void* buffer, std::int32_t size,
              SocketClock::time_point* startedAt = nullptr);
  void SendTo(const HostAddress& address, std::int32_t port, const void* buffer, std::int32_t size,
              SocketClock::time_point* startedAt = nullptr);
  // Waits until a datagram can be read: -2 waits without limit, 0 polls. A failed wait is false;
  // a socket that is not allocated raises EConnClosedGracefully.
  bool Readable(std::int32_t milliseconds);
  // One datagram into buffer, with its IP header in front: the byte count, or -1
  // (LastSocketError() says why; a datagram longer than count is 10040 with its first count bytes
  // in buffer). An IPv6 socket is shown no header of the system's, so one is written for it from
  // what the system says of the datagram: source, destination, hop limit.
  std::int32_t Recv(void* buffer, std::int32_t count);
  // Recv, with the time the datagram arrived: the kernel's stamp where the system keeps one,
  // else the time the last Readable saw it come (without one, the time of the receive).
  std::int32_t RecvStamped(void* buffer, std::int32_t count, SocketClock::time_point& arrival);
  // Closes the socket, result ignored.
  void CloseSocket();

  bool HandleAllocated() const { return handle_ != kInvalidNativeSocket; }
  bool IsV6() const { return v6_; }
  NativeSocket Handle() const { return handle_; }

  // Where the system refuses the raw socket and a datagram socket of its protocol stands in for
  // it, the local port that socket was bound to when it opened; none for a raw socket.
  std::optional<std::uint16_t> StandInPort() const;

  // What a platform keeps beside the handle, opaque here (Linux: the state of a datagram socket
  // that stands in for a raw one where the system refuses raw sockets).
  struct Native;

 private:
  NativeSocket handle_ = kInvalidNativeSocket;
  bool v6_ = false;
  std::int32_t protocol_ = 0;
  std::unique_ptr<Native> native_;
  // When the last Readable found a datagram, for a system that stamps no arrivals.
  SocketClock::time_point readableAt_{};
};

}  // namespace platform
