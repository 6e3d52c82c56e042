#include "platform/posix/RawImage.h"

#include <algorithm>

#include "platform/InternetChecksum.h"

namespace platform::posix {

namespace {
constexpr std::uint8_t kProtocolIcmp = 1;
constexpr std::uint8_t kUnreachable = 3;
constexpr std::uint8_t kFragmentationNeeded = 4;
constexpr std::uint8_t kRedirect = 5;
constexpr std::uint8_t kParameterProblem = 12;

// Headers travel in network byte order.
void PutBe16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 8);
  at[1] = static_cast<std::uint8_t>(value);
}

// The checksum field of a header or message, over length bytes from data.
void PutChecksum(std::uint8_t* at, const std::uint8_t* data, std::size_t length) {
  std::uint16_t sum = InternetChecksum(data, static_cast<std::int32_t>(length));
  at[0] = static_cast<std::uint8_t>(sum);  // little-endian: the bytes of the network-order sum
  at[1] = static_cast<std::uint8_t>(sum >> 8);
}

// An IPv4 header without options for an ICMP payload of length bytes.
void PutIpv4Header(std::uint8_t* at, std::size_t length, std::uint8_t ttl,
                   const TIdIPv4Address& source, const TIdIPv4Address& destination) {
  std::fill(at, at + kIpv4HeaderLength, std::uint8_t{0});
  at[0] = 0x45;  // version 4, five words
  PutBe16(at + 2, static_cast<std::uint32_t>(kIpv4HeaderLength + length));
  at[8] = ttl;
  at[9] = kProtocolIcmp;
  std::copy(source.begin(), source.end(), at + 12);
  std::copy(destination.begin(), destination.end(), at + 16);
  PutChecksum(at + 10, at, kIpv4HeaderLength);
}

// The second word of an ICMP error carries the report's detail where the type has one.
void PutErrorDetail(std::uint8_t* at, const TIcmpErrorReport& report) {
  if (report.Type == kUnreachable && report.Code == kFragmentationNeeded) {
    PutBe16(at + 2, report.Info);
  } else if (report.Type == kParameterProblem) {
    at[0] = static_cast<std::uint8_t>(report.Info);
  } else if (report.Type == kRedirect) {
    PutBe16(at, report.Info >> 16);
    PutBe16(at + 2, report.Info);
  }
}
}  // namespace

std::vector<std::uint8_t> RawEchoImage(const TIcmpArrival& arrival, const std::uint8_t* message,
                                       std::size_t length) {
  std::vector<std::uint8_t> image(kIpv4HeaderLength + length);
  PutIpv4Header(image.data(), length, arrival.Ttl, arrival.Source, arrival.Destination);
  std::copy(message, message + length, image.begin() + kIpv4HeaderLength);
  return image;
}

std::vector<std::uint8_t> RawErrorImage(const TIcmpArrival& arrival, const TIcmpErrorReport& report,
                                        const std::uint8_t* quoted, std::size_t length) {
  const std::size_t icmpLength = kIcmpErrorHeaderLength + kIpv4HeaderLength + length;
  std::vector<std::uint8_t> image(kIpv4HeaderLength + icmpLength);
  PutIpv4Header(image.data(), icmpLength, arrival.Ttl, arrival.Source, arrival.Destination);
  std::uint8_t* icmp = image.data() + kIpv4HeaderLength;
  icmp[0] = report.Type;
  icmp[1] = report.Code;
  PutErrorDetail(icmp + 4, report);
  std::uint8_t* inner = icmp + kIcmpErrorHeaderLength;
  PutIpv4Header(inner, length, report.QuotedTtl, arrival.Destination, report.QuotedDestination);
  std::copy(quoted, quoted + length, inner + kIpv4HeaderLength);
  PutChecksum(icmp + 2, icmp, icmpLength);
  return image;
}

}  // namespace platform::posix
