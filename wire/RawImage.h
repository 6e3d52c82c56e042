#pragma once
// What an ICMP datagram socket receives, turned into the bytes that a raw ICMP socket would have
// received for it: the IPv4 header in front, and for an error the ICMP error message that quotes
// our request. Pure functions, no socket.
#include <cstddef>
#include <array>
#include <cstdint>
#include <vector>

namespace wire {

using Address = std::array<std::uint8_t, 4>;

// The IPv4 datagram that carried an ICMP message to us, as the kernel describes it.
struct IcmpArrival {
  Address source{};       // the echoing host, or the router that reported an error
  Address destination{};  // our own address
  std::uint8_t ttl = 0;
};

// An ICMP error about one of our requests, as the system reports it to a datagram socket.
struct IcmpErrorReport {
  std::uint8_t type = 0;
  std::uint8_t code = 0;
  std::uint32_t info = 0;       // next-hop MTU, pointer or gateway, by type
  Address quotedDestination{};  // where the request went
  std::uint8_t quotedTtl = 0;   // the time to live it left with
};

// An IPv4 header and the ICMP message of length bytes that it carried.
std::vector<std::uint8_t> RawEchoImage(const IcmpArrival& arrival, const std::uint8_t* message,
                                       std::size_t length);

// An IPv4 header, the ICMP error message and the datagram it quotes: an IPv4 header of ours and
// the length bytes of our request that came back.
std::vector<std::uint8_t> RawErrorImage(const IcmpArrival& arrival, const IcmpErrorReport& report,
                                        const std::uint8_t* quoted, std::size_t length);

// The IPv6 datagram that carried an ICMPv6 message to us.
using Address6 = std::array<std::uint8_t, 16>;
struct Icmp6Arrival {
  Address6 source{};
  Address6 destination{};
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
// (to quotedDestination, with the report's quotedTtl as hop limit) and the length bytes of our
// request that came back. The ICMPv6 checksum stays zero: the system checked it, over a pseudo
// header that the receiver is not shown.
std::vector<std::uint8_t> RawErrorImage6(const Icmp6Arrival& arrival, const IcmpErrorReport& report,
                                         const Address6& quotedDestination,
                                         const std::uint8_t* quoted, std::size_t length);

}  // namespace wire
