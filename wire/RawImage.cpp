#include "wire/RawImage.h"

#include <algorithm>

#include "wire/ByteOrder.h"
#include "wire/IcmpLayout.h"
#include "wire/InternetChecksum.h"

namespace wire {

namespace {

constexpr std::size_t kIpHeader = kIpMinHeaderLength;  // ours carry no options
constexpr std::size_t kIcmpHeader = kIcmpHeaderLength;
constexpr std::uint8_t kFragmentationNeeded = 4;  // the code of an unreachable with an MTU

// The checksum field of a header or message, over length bytes from data.
void PutChecksum(std::uint8_t* at, const std::uint8_t* data, std::size_t length) {
  // Little-endian: the bytes of the network-order sum.
  PutLe16(at, InternetChecksum(data, static_cast<std::int32_t>(length)));
}

// An IPv4 header for an ICMP payload of length bytes, written into zeroed bytes.
void PutIpv4Header(std::uint8_t* at, std::size_t length, std::uint8_t ttl, const Address& source,
                   const Address& destination) {
  at[kIpVersionAndLength] = 0x45;  // version 4, five words
  PutBe16(at + kIpTotalLength, static_cast<std::uint16_t>(kIpHeader + length));
  at[kIpTtl] = ttl;
  at[kIpProtocol] = kProtocolIcmp;
  std::copy(source.begin(), source.end(), at + kIpSource);
  std::copy(destination.begin(), destination.end(), at + kIpDestination);
  PutChecksum(at + kIpChecksum, at, kIpHeader);
}

// The second word of an ICMP error carries the report's detail where the type has one.
void PutErrorDetail(std::uint8_t* at, const IcmpErrorReport& report) {
  if (report.type == kIcmpUnreachable && report.code == kFragmentationNeeded) {
    PutBe16(at + 2, static_cast<std::uint16_t>(report.info));
  } else if (report.type == kIcmpParameterProblem) {
    at[0] = static_cast<std::uint8_t>(report.info);
  } else if (report.type == kIcmpRedirect) {
    PutBe16(at, static_cast<std::uint16_t>(report.info >> 16));
    PutBe16(at + 2, static_cast<std::uint16_t>(report.info));
  }
}
}  // namespace

std::vector<std::uint8_t> RawEchoImage(const IcmpArrival& arrival, const std::uint8_t* message,
                                       std::size_t length) {
  std::vector<std::uint8_t> image(kIpHeader + length);
  PutIpv4Header(image.data(), length, arrival.ttl, arrival.source, arrival.destination);
  std::copy(message, message + length, image.begin() + kIpHeader);
  return image;
}

std::vector<std::uint8_t> RawErrorImage(const IcmpArrival& arrival, const IcmpErrorReport& report,
                                        const std::uint8_t* quoted, std::size_t length) {
  const std::size_t icmpLength = kIcmpHeader + kIpHeader + length;
  std::vector<std::uint8_t> image(kIpHeader + icmpLength);
  PutIpv4Header(image.data(), icmpLength, arrival.ttl, arrival.source, arrival.destination);
  std::uint8_t* icmp = image.data() + kIpHeader;
  icmp[kIcmpType] = report.type;
  icmp[kIcmpCode] = report.code;
  PutErrorDetail(icmp + 4, report);  // the second word
  std::uint8_t* inner = icmp + kIcmpHeader;
  PutIpv4Header(inner, length, report.quotedTtl, arrival.destination, report.quotedDestination);
  std::copy(quoted, quoted + length, inner + kIpHeader);
  PutChecksum(icmp + kIcmpChecksum, icmp, icmpLength);
  return image;
}

void PutIpv6Header(std::uint8_t* at, std::size_t payloadLength, std::uint8_t nextHeader,
                   const Icmp6Arrival& arrival) {
  std::fill(at, at + kIp6HeaderLength, std::uint8_t{0});
  at[kIp6VersionAndClass] = 0x60;  // version 6, no class, no flow label
  PutBe16(at + kIp6PayloadLength, static_cast<std::uint16_t>(payloadLength));
  at[kIp6NextHeader] = nextHeader;
  at[kIp6HopLimit] = arrival.hopLimit;
  std::copy(arrival.source.begin(), arrival.source.end(), at + kIp6Source);
  std::copy(arrival.destination.begin(), arrival.destination.end(), at + kIp6Destination);
}

std::vector<std::uint8_t> RawEchoImage6(const Icmp6Arrival& arrival, const std::uint8_t* message,
                                        std::size_t length) {
  std::vector<std::uint8_t> image(kIp6HeaderLength + length);
  PutIpv6Header(image.data(), length, kProtocolIcmp6, arrival);
  std::copy(message, message + length, image.begin() + kIp6HeaderLength);
  return image;
}

std::vector<std::uint8_t> RawErrorImage6(const Icmp6Arrival& arrival, const IcmpErrorReport& report,
                                         const Address6& quotedDestination,
                                         const std::uint8_t* quoted, std::size_t length) {
  const std::size_t icmpLength = kIcmpHeader + kIp6HeaderLength + length;
  std::vector<std::uint8_t> image(kIp6HeaderLength + icmpLength);
  PutIpv6Header(image.data(), icmpLength, kProtocolIcmp6, arrival);
  std::uint8_t* icmp = image.data() + kIp6HeaderLength;
  icmp[kIcmpType] = report.type;
  icmp[kIcmpCode] = report.code;
  // The MTU of a packet too big, the pointer of a parameter problem: both the second word.
  if (report.type == kIcmp6PacketTooBig || report.type == kIcmp6ParameterProblem) {
    PutBe16(icmp + 4, static_cast<std::uint16_t>(report.info >> 16));
    PutBe16(icmp + 6, static_cast<std::uint16_t>(report.info));
  }
  Icmp6Arrival ours{arrival.destination, quotedDestination, report.quotedTtl};
  PutIpv6Header(icmp + kIcmpHeader, length, kProtocolIcmp6, ours);
  std::copy(quoted, quoted + length, icmp + kIcmpHeader + kIp6HeaderLength);
  return image;
}

}  // namespace wire
