#pragma once
// The echo request and the datagrams that answer it, as bytes: composing, checksumming,
// decoding and telling whether a datagram answers a given request. Pure functions, no socket.
#include <array>
#include <cstdint>
#include <optional>
#include "icmp/ReplyStatus.h"
#include "wire/IcmpLayout.h"
#include "wire/InternetChecksum.h"

namespace icmp {

inline constexpr std::int32_t kEchoRequestLength = 52;

// The echo request's own fields, beyond the common ICMP header.
inline constexpr int kIcmpSendTime = 8;
inline constexpr int kEchoPayload = 20;

// Writes the 52-byte echo request into buffer (which holds at least that many bytes and is
// zero), checksum included.
void ComposeEchoRequest(std::uint8_t* buffer, std::uint16_t identifier, std::uint16_t sequence,
                        std::uint32_t sendTime);

// Makes the composed request an ICMPv6 echo request: its type, and a zero checksum, which the
// system fills in over a pseudo header of the addresses that it alone knows.
void MakeEchoRequest6(std::uint8_t* request);

// The outcome that a datagram of n bytes stands for; n = 0 is the time-out, whose sequence number
// is nextSequence. Bytes past n read as zero. Raises EIcmpException "Not enough bytes
// received" or "Non-echo type response received". With v6 the datagram is an IPv6 one carrying
// ICMPv6: its hop limit is the time to live, and its error types are ICMPv6's.
TReplyStatus DecodeEchoDatagram(const std::uint8_t* datagram, std::int32_t n,
                                std::uint16_t nextSequence, std::uint32_t now, bool v6 = false);

// The identifier that a request composed with `composed` carries on the wire. An ICMP datagram
// socket (standing in for a refused raw one) has its kernel write its local port there in place
// of ours, the port's bytes in network order; identifiers are read least significant byte first.
std::uint16_t EchoIdentifierOnWire(std::uint16_t composed,
                                   std::optional<std::uint16_t> standInPort);

// What a reply must carry to answer one request.
struct ProbeKey {
  std::array<std::uint8_t, 4> destination;
  std::uint16_t identifier;
  std::uint16_t sequence;
  bool v6 = false;  // then destination6 is the address and the answer comes over ICMPv6
  std::array<std::uint8_t, 16> destination6{};
};

// The key of the echo request in request, sent to destination.
ProbeKey ProbeKeyOf(const std::uint8_t* request, const std::array<std::uint8_t, 4>& destination);

// True when the datagram answers the request: an echo reply from its destination with its
// identifier and sequence number, or an ICMP error message quoting it (any type but echo, a
// redirect and a source quench), with the ICMP checksum over the rest of the datagram right. Reads
// nothing past n; a datagram too short to tell is no answer. Over ICMPv6 only an echo reply, a
// destination unreachable or a time exceeded answers (the system has checked its checksum).
bool AnswersProbe(const std::uint8_t* datagram, std::int32_t n, const ProbeKey& key);

}  // namespace icmp
