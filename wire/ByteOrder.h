#pragma once
// 16- and 32-bit words in byte buffers. The echo request's own words (identifier, sequence
// number, send time) and the checksum's sums travel least significant byte first; the IPv4 and
// ICMP headers' fields and socket ports in network order, most significant byte first.
#include <cstdint>

namespace wire {

constexpr std::uint16_t Le16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

constexpr std::uint32_t Le32(const std::uint8_t* at) {
  return Le16(at) | static_cast<std::uint32_t>(Le16(at + 2)) << 16;
}

constexpr void PutLe16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void PutLe32(std::uint8_t* at, std::uint32_t value) {
  PutLe16(at, static_cast<std::uint16_t>(value));
  PutLe16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

constexpr void PutBe16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 8);
  at[1] = static_cast<std::uint8_t>(value);
}

}  // namespace wire
