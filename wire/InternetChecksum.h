#pragma once
// The Internet checksum (RFC 1071), shared by the echo request and by the raw-socket image that
// the ICMP datagram socket's arrivals are turned into.
#include <cstdint>

namespace wire {

// Over length bytes, summed as little-endian words; the result stored little-endian gives the
// bytes of the usual network-order calculation.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::int32_t length);

}  // namespace wire
