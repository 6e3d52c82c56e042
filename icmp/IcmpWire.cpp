#include "icmp/IcmpWire.h"

#include <algorithm>
#include "icmp/IcmpException.h"
#include "wire/ByteOrder.h"
#include "platform/net/HostAddress.h"
#include "platform/net/IPv4Address.h"

namespace icmp {

using namespace wire;

namespace {

// A received datagram as it lies in a zeroed buffer: bytes past its length read as zero.
class Datagram {
 public:
  Datagram(const std::uint8_t* data, std::int32_t length) : data_(data), length_(length) {}
  std::uint8_t At(std::int32_t i) const { return i >= 0 && i < length_ ? data_[i] : 0; }
  // Byte by byte, as every byte is bounded on its own.
  std::uint16_t Le16(std::int32_t i) const {
    return static_cast<std::uint16_t>(At(i) | At(i + 1) << 8);
  }
  std::uint32_t Le32(std::int32_t i) const {
    return Le16(i) | static_cast<std::uint32_t>(Le16(i + 2)) << 16;
  }
  std::int32_t HeaderLength(std::int32_t i) const { return (At(i) & 0x0F) * 4; }
  bool Holds(std::int32_t end) const { return end <= length_; }
  template <std::size_t N>
  bool SameBytes(std::int32_t i, const std::array<std::uint8_t, N>& bytes) const {
    return Holds(i + static_cast<std::int32_t>(N)) &&
           std::equal(bytes.begin(), bytes.end(), data_ + i);
  }

 private:
  const std::uint8_t* data_;
  std::int32_t length_;
};

// The types that end the wait, by family: the echo (a request too, as a raw socket may show our
// own), the unreachable and the time exceeded.
struct KindTypes {
  std::uint8_t reply, request, unreachable, timeExceeded;
};
constexpr KindTypes kKindTypes4{kIcmpEchoReply, kIcmpEchoRequest, kIcmpUnreachable,
                                kIcmpTimeExceeded};
constexpr KindTypes kKindTypes6{kIcmp6EchoReply, kIcmp6EchoRequest, kIcmp6Unreachable,
                                kIcmp6TimeExceeded};

bool KindOf(std::uint8_t type, ReplyKind& kind, const KindTypes& types) {
  if (type == types.reply || type == types.request) {
    kind = ReplyEcho;
  } else if (type == types.unreachable) {
    kind = ReplyUnreachable;
  } else if (type == types.timeExceeded) {
    kind = ReplyTtlExceeded;
  } else {
    return false;
  }
  return true;
}

// Whether the ICMPv6 message at offset icmp is our echo request or our echo's reply.
bool IsOurEcho(const Datagram& d, std::int32_t icmp, std::uint8_t type, const ProbeKey& key) {
  return d.Holds(icmp + kIcmpHeaderLength) && d.At(icmp + kIcmpType) == type &&
         d.Le16(icmp + kIcmpIdentifier) == key.identifier &&
         d.Le16(icmp + kIcmpSequence) == key.sequence;
}

// The same for an IPv6 datagram: an echo reply from the probed address, or an unreachable or
// time exceeded that quotes our request.
bool AnswersProbe6(const Datagram& d, const ProbeKey& key) {
  constexpr std::int32_t icmp = kIp6HeaderLength;
  if (!d.Holds(icmp + kIcmpHeaderLength) || (d.At(kIp6VersionAndClass) >> 4) != 6 ||
      d.At(kIp6NextHeader) != kProtocolIcmp6)
    return false;
  switch (d.At(icmp + kIcmpType)) {
    case kIcmp6EchoReply:
      return d.SameBytes(kIp6Source, key.destination6) && IsOurEcho(d, icmp, kIcmp6EchoReply, key);
    case kIcmp6Unreachable:
    case kIcmp6TimeExceeded: {
      constexpr std::int32_t quoted = icmp + kIcmpHeaderLength;
      return d.Holds(quoted + kIp6HeaderLength) && (d.At(quoted) >> 4) == 6 &&
             d.At(quoted + kIp6NextHeader) == kProtocolIcmp6 &&
             d.SameBytes(quoted + kIp6Destination, key.destination6) &&
             IsOurEcho(d, quoted + kIp6HeaderLength, kIcmp6EchoRequest, key);
    }
    default:
      // Anything else, a packet too big or a redirect among them, is no news of the host.
      return false;
  }
}

// The datagram's source address as text, from its IPv4 or IPv6 header.
std::string SourceText(const Datagram& d, bool v6) {
  std::uint8_t source[16];
  const int length = v6 ? 16 : 4;
  for (int i = 0; i < length; ++i) source[i] = d.At((v6 ? kIp6Source : kIpSource) + i);
  return v6 ? platform::AddressToText6(source) : platform::AddressToText(source);
}

// Whether the IPv4 datagram at offset ip, as quoted by an ICMP error, is our echo request.
bool QuotesRequest(const Datagram& d, std::int32_t ip, const ProbeKey& key) {
  if (!d.Holds(ip + kIpMinHeaderLength) || (d.At(ip) >> 4) != 4) return false;
  std::int32_t h = d.HeaderLength(ip);
  std::int32_t icmp = ip + h;
  // Only the ICMP header of the quoted request is required, as an error message may quote no more
  // than that; identifier and sequence number both lie within it. The destination is compared
  // because the quoted datagram is the one we sent, so its source is this host.
  return h >= kIpMinHeaderLength && d.Holds(icmp + kIcmpHeaderLength) &&
         d.At(ip + kIpProtocol) == kProtocolIcmp &&
         d.SameBytes(ip + kIpDestination, key.destination) &&
         d.At(icmp + kIcmpType) == kIcmpEchoRequest &&
         d.Le16(icmp + kIcmpIdentifier) == key.identifier &&
         d.Le16(icmp + kIcmpSequence) == key.sequence;
}
}  // namespace

void ComposeEchoRequest(std::uint8_t* buffer, std::uint16_t identifier, std::uint16_t sequence,
                        std::uint32_t sendTime) {
  buffer[kIcmpType] = kIcmpEchoRequest;
  buffer[1] = 0;
  // The field must be zero while the sum is taken; the real checksum goes in last, once every
  // other byte is final.
  PutLe16(buffer + kIcmpChecksum, 0);
  PutLe16(buffer + kIcmpIdentifier, identifier);
  PutLe16(buffer + kIcmpSequence, sequence);
  PutLe32(buffer + kIcmpSendTime, sendTime);
  std::fill(buffer + 12, buffer + kEchoPayload, std::uint8_t{0});
  // Bytes 20 to 51, so 32 bytes of payload.
  std::fill(buffer + kEchoPayload, buffer + kEchoRequestLength, std::uint8_t{0x45});
  PutLe16(buffer + kIcmpChecksum, InternetChecksum(buffer, kEchoRequestLength));
}

void MakeEchoRequest6(std::uint8_t* request) {
  request[kIcmpType] = kIcmp6EchoRequest;
  PutLe16(request + kIcmpChecksum, 0);
}

TReplyStatus DecodeEchoDatagram(const std::uint8_t* datagram, std::int32_t n,
                                std::uint16_t nextSequence, std::uint32_t now, bool v6) {
  TReplyStatus status;
  if (n == 0) {
    status.SourceAddress = v6 ? "::" : "0.0.0.0";
    status.SequenceNumber = nextSequence;
    status.Kind = ReplyTimeout;
    return status;
  }
  Datagram d(datagram, n);
  // IPv6's header has a fixed length, and its hop limit stands for the time to live.
  std::int32_t h = v6 ? kIp6HeaderLength : d.HeaderLength(kIpVersionAndLength);
  if (!d.Holds(h + kIcmpHeaderLength)) throw EIcmpException("Not enough bytes received");
  if (!KindOf(d.At(h + kIcmpType), status.Kind, v6 ? kKindTypes6 : kKindTypes4))
    throw EIcmpException("Non-echo type response received");
  status.ReceivedLength = n;
  status.SourceAddress = SourceText(d, v6);
  status.IcmpType = d.At(h + kIcmpType);
  status.SequenceNumber = d.Le16(h + kIcmpSequence);
  status.RoundTripMs = now - d.Le32(h + kIcmpSendTime);
  status.ReplyTtl = d.At(v6 ? kIp6HopLimit : kIpTtl);
  return status;
}

ProbeKey ProbeKeyOf(const std::uint8_t* request, const std::array<std::uint8_t, 4>& destination) {
  Datagram d(request, kEchoRequestLength);
  return {destination, d.Le16(kIcmpIdentifier), d.Le16(kIcmpSequence)};
}

bool AnswersProbe(const std::uint8_t* datagram, std::int32_t n, const ProbeKey& key) {
  Datagram d(datagram, n);
  if (key.v6) return AnswersProbe6(d, key);
  if (!d.Holds(kIpMinHeaderLength)) return false;
  std::int32_t h = d.HeaderLength(kIpVersionAndLength);
  if (h < kIpMinHeaderLength || !d.Holds(h + kIcmpHeaderLength)) return false;
  // A message damaged on its way answers nothing (a ping socket's kernel drops it unseen).
  if (InternetChecksum(datagram + h, n - h) != 0) return false;
  switch (d.At(h + kIcmpType)) {
    case kIcmpEchoReply:
      return d.SameBytes(kIpSource, key.destination) &&
             d.Le16(h + kIcmpIdentifier) == key.identifier &&
             d.Le16(h + kIcmpSequence) == key.sequence;
    case kIcmpEchoRequest:
      return false;  // a request, ours on loopback or anyone's, never answers one
    case kIcmpSourceQuench:
    case kIcmpRedirect:
      // Advice to the sender, not news of the host: a router that redirects still forwards the
      // request, so the answer follows.
      return false;
    default:
      return QuotesRequest(d, h + kIcmpHeaderLength, key);
  }
}

std::uint16_t EchoIdentifierOnWire(std::uint16_t composed,
                                   std::optional<std::uint16_t> standInPort) {
  if (!standInPort) return composed;
  std::uint8_t bytes[2];
  wire::PutBe16(bytes, *standInPort);
  return wire::Le16(bytes);
}

}  // namespace icmp
