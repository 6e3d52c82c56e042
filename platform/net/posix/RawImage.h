#pragma once
// What an ICMP datagram socket receives, turned into the bytes that a raw ICMP socket would have
// received for it: the IPv4 header in front, and for an error the ICMP error message that quotes
// our request. Pure functions, no socket.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/net/HostAddress.h"
#include "platform/net/IPv4Address.h"

namespace platform::posix {

// The IPv4 datagram that carried an ICMP message to us, as the kernel describes it.
struct IcmpArrival {
  IPv4Address source{};       // the echoing host, or the router that reported an error
  IPv4Address destination{};  // our own address
  std::uint8_t ttl = 0;
};

// An ICMP error about one of our requests, as IP_RECVERR reports it.
struct IcmpErrorReport {
  std::uint8_t type = 0;
  std::uint8_t code = 0;
  std::uint32_t info = 0;           // next-hop MTU, pointer or gateway, by type
  IPv4Address quotedDestination{};  // where the request went
  std::uint8_t quotedTtl = 0;       // the time to live it left with
};

// An IPv4 header and the ICMP message of length bytes that it carried.
std::vector<std::uint8_t> RawEchoImage(const IcmpArrival& arrival, const std::uint8_t* message,
                                       std::size_t length);

// An IPv4 header, the ICMP error message and the datagram it quotes: an IPv4 header of ours and
// the length bytes of our request that came back.
std::vector<std::uint8_t> RawErrorImage(const IcmpArrival& arrival, const IcmpErrorReport& report,
                                        const std::uint8_t* quoted, std::size_t length);

// The IPv6 datagram that carried an ICMPv6 message to us.
struct Icmp6Arrival {
  IPv6Address source{};
  IPv6Address destination{};
  std::uint8_t hopLimit = 0;
};

// The IPv6 header of a datagram of payloadLength bytes with the next header given, written at
// at (40 bytes).
void PutIpv6Header(std::uint8_t* at, std::size_t payloadLength, std::uint8_t nextHeader,
                   const Icmp6Arrival& arrival);

// An IPv6 header and the ICMPv6 message of length bytes that it carried.
std::vector<std::uint8_t> RawEchoImage6(const Icmp6Arrival& arrival, const std::uint8_t* message,
                                        std::size_t length);

// An IPv6 header, the ICMPv6 error message and the datagram it quotes: an IPv6 header of ours
// (to quotedDestination, with quotedHopLimit) and the length bytes of our request that came back.
// The ICMPv6 checksum stays zero: the system checked it, over a pseudo header we are not shown.
std::vector<std::uint8_t> RawErrorImage6(const Icmp6Arrival& arrival, const IcmpErrorReport& report,
                                         const IPv6Address& quotedDestination,
                                         const std::uint8_t* quoted, std::size_t length);

}  // namespace platform::posix
