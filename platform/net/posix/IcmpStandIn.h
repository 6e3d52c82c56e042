#pragma once
// An ICMP datagram socket standing in for a raw ICMP socket: opening it, and receiving from it
// the bytes that the raw socket would have received. errno says why a call failed.
#include <cstdint>
#include "platform/net/HostAddress.h"
#include "platform/net/IPv4Address.h"
#include "platform/net/SocketClock.h"

namespace platform::posix {

// What the stand-in needs to show its traffic as a raw socket would.
struct IcmpStandIn {
  std::uint16_t port = 0;      // the local port it was bound to
  IPv4Address destination{};   // of the last send, which an error quotes
  std::uint8_t ttl = 64;       // of our requests, which an error quotes (IPv6: hop limit)
  bool v6 = false;             // an ICMPv6 socket, whose images are IPv6 datagrams
  IPv6Address destination6{};  // of the last send on an ICMPv6 socket
};

// Opens and binds an ICMP (v6: ICMPv6) datagram socket that reports time to live, our address
// and queued ICMP errors with what it receives; fills state. The descriptor, or -1.
int OpenIcmpStandIn(IcmpStandIn& state, bool v6 = false);

// Clears the error that an ICMP error left pending on the socket, which would otherwise fail
// the next send or receive; the report itself stays queued. True when a report is queued.
bool ClearPendingError(int fd);

// One datagram as a raw socket would have shown it, a queued error report first: its byte
// count, or -1 (EMSGSIZE when it is longer than count, its first count bytes in buffer). The
// kernel's stamp of its arrival, when there is one, goes to arrival.
std::int32_t ReceiveAsRaw(int fd, const IcmpStandIn& state, std::uint8_t* buffer,
                          std::int32_t count, SocketClock::time_point& arrival);

}  // namespace platform::posix
