#pragma once
// IPv4 addresses as dotted text and as four bytes.
#include <array>
#include <cstdint>
#include <string>

namespace platform {

using IPv4Address = std::array<std::uint8_t, 4>;

// The four-part address test: each part an integer from 0 to 255, nothing else.
bool ParseIPv4(const std::string& text, IPv4Address& address);
inline bool IsIP(const std::string& text) {
  IPv4Address ignored;
  return ParseIPv4(text, ignored);
}

// Four address bytes as dotted decimal without leading zeros.
std::string AddressToText(const std::uint8_t* bytes);

}  // namespace platform
