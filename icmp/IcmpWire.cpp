#include "icmp/IcmpWire.h"

#include <algorithm>
#include "icmp/IcmpException.h"
#include "wire/ByteOrder.h"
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
  bool SameBytes(std::int32_t i, const std::array<std::uint8_t, 4>& bytes) const {
    return Holds(i + 4) && std::equal(bytes.begin(), bytes.end(), data_ + i);
  }

 private:
  const std::uint8_t* data_;
  std::int32_t length_;
};

bool KindOf(std::uint8_t type, ReplyKind& kind) {
  switch (type) {
    case kIcmpEchoReply:
    case kIcmpEchoRequest:
      kind = ReplyEcho;
      return true;
    case kIcmpUnreachable:
      kind = ReplyUnreachable;
      return true;
    case kIcmpTimeExceeded:
      kind = ReplyTtlExceeded;
      return true;
    default:
      return false;
  }
}

// Whether the IPv4 datagram at offset ip, as quoted by an ICMP error, is our echo request.
bool QuotesRequest(const Datagram& d, std::int32_t ip, const ProbeKey& key) {
  if (!d.Holds(ip + kIpMinHeaderLength) || (d.At(ip) >> 4) != 4) return false;
  std::int32_t h = d.HeaderLength(ip);
  std::int32_t icmp = ip + h;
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
  PutLe16(buffer + kIcmpChecksum, 0);
  PutLe16(buffer + kIcmpIdentifier, identifier);
  PutLe16(buffer + kIcmpSequence, sequence);
  PutLe32(buffer + kIcmpSendTime, sendTime);
  std::fill(buffer + 12, buffer + kEchoPayload, std::uint8_t{0});
  std::fill(buffer + kEchoPayload, buffer + kEchoRequestLength, std::uint8_t{0x45});
  PutLe16(buffer + kIcmpChecksum, InternetChecksum(buffer, kEchoRequestLength));
}

TReplyStatus DecodeEchoDatagram(const std::uint8_t* datagram, std::int32_t n,
                                std::uint16_t nextSequence, std::uint32_t now) {
  TReplyStatus status;
  if (n == 0) {
    status.SourceAddress = "0.0.0.0";
    status.SequenceNumber = nextSequence;
    status.Kind = ReplyTimeout;
    return status;
  }
  Datagram d(datagram, n);
  std::int32_t h = d.HeaderLength(kIpVersionAndLength);
  if (!d.Holds(h + kIcmpHeaderLength)) throw EIcmpException("Not enough bytes received");
  if (!KindOf(d.At(h + kIcmpType), status.Kind))
    throw EIcmpException("Non-echo type response received");
  status.ReceivedLength = n;
  const std::uint8_t source[4] = {d.At(kIpSource), d.At(kIpSource + 1), d.At(kIpSource + 2),
                                  d.At(kIpSource + 3)};
  status.SourceAddress = platform::AddressToText(source);
  status.IcmpType = d.At(h + kIcmpType);
  status.SequenceNumber = d.Le16(h + kIcmpSequence);
  status.RoundTripMs = now - d.Le32(h + kIcmpSendTime);
  status.ReplyTtl = d.At(kIpTtl);
  return status;
}

ProbeKey ProbeKeyOf(const std::uint8_t* request, const std::array<std::uint8_t, 4>& destination) {
  Datagram d(request, kEchoRequestLength);
  return {destination, d.Le16(kIcmpIdentifier), d.Le16(kIcmpSequence)};
}

bool AnswersProbe(const std::uint8_t* datagram, std::int32_t n, const ProbeKey& key) {
  Datagram d(datagram, n);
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
