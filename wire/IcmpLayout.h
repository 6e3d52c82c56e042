#pragma once
// Where the fields of an IPv4 or IPv6 header and of an ICMP or ICMPv6 message sit, and the numbers
// that name the ICMP types and the protocols: one layout for the echo client, which reads it, and
// for the raw-socket image that ping-socket arrivals are turned into, which writes it.
#include <cstdint>

namespace wire {

// Offsets inside an ICMP message.
inline constexpr int kIcmpType = 0;
inline constexpr int kIcmpCode = 1;
inline constexpr int kIcmpChecksum = 2;
inline constexpr int kIcmpIdentifier = 4;
inline constexpr int kIcmpSequence = 6;
inline constexpr int kIcmpHeaderLength = 8;

// Offsets inside an IPv4 header.
inline constexpr int kIpVersionAndLength = 0;
inline constexpr int kIpTotalLength = 2;
inline constexpr int kIpTtl = 8;
inline constexpr int kIpProtocol = 9;
inline constexpr int kIpChecksum = 10;
inline constexpr int kIpSource = 12;
inline constexpr int kIpDestination = 16;
inline constexpr int kIpMinHeaderLength = 20;

inline constexpr std::uint8_t kIcmpEchoReply = 0;
inline constexpr std::uint8_t kIcmpUnreachable = 3;
inline constexpr std::uint8_t kIcmpSourceQuench = 4;
inline constexpr std::uint8_t kIcmpRedirect = 5;
inline constexpr std::uint8_t kIcmpEchoRequest = 8;
inline constexpr std::uint8_t kIcmpTimeExceeded = 11;
inline constexpr std::uint8_t kIcmpParameterProblem = 12;
inline constexpr std::uint8_t kProtocolIcmp = 1;

// Offsets inside an IPv6 header, which has no options of its own.
inline constexpr int kIp6VersionAndClass = 0;
inline constexpr int kIp6PayloadLength = 4;
inline constexpr int kIp6NextHeader = 6;
inline constexpr int kIp6HopLimit = 7;
inline constexpr int kIp6Source = 8;
inline constexpr int kIp6Destination = 24;
inline constexpr int kIp6HeaderLength = 40;

// ICMPv6 keeps the ICMP header's layout with types of its own.
inline constexpr std::uint8_t kIcmp6Unreachable = 1;
inline constexpr std::uint8_t kIcmp6PacketTooBig = 2;
inline constexpr std::uint8_t kIcmp6TimeExceeded = 3;
inline constexpr std::uint8_t kIcmp6ParameterProblem = 4;
inline constexpr std::uint8_t kIcmp6EchoRequest = 128;
inline constexpr std::uint8_t kIcmp6EchoReply = 129;
inline constexpr std::uint8_t kProtocolIcmp6 = 58;

}  // namespace wire
