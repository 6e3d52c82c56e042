#pragma once
// A destination of either family: an IPv4 address, or an IPv6 address with its zone (the
// interface index of a link-local address, 0 for none).
#include <array>
#include <cstdint>
#include <string>
#include "platform/net/IPv4Address.h"

namespace platform {

using IPv6Address = std::array<std::uint8_t, 16>;

// Which family a name is looked up in; literals carry their own.
enum class AddressFamily { V4, V6, Any };

// "4", "6" or "any" (any letter case, blanks around ignored); anything else is false.
bool ParseAddressFamily(const std::string& text, AddressFamily& family);
// "4", "6" or "any".
std::string AddressFamilyText(AddressFamily family);

struct HostAddress {
  bool v6 = false;
  IPv4Address v4{};
  IPv6Address v6Bytes{};
  std::uint32_t zone = 0;

  static HostAddress Of(const IPv4Address& address) { return {false, address, {}, 0}; }
  static HostAddress Of(const IPv6Address& address, std::uint32_t zone = 0) {
    return {true, {}, address, zone};
  }
};

// Sixteen address bytes in the short text form: lower-case hexadecimal groups without leading
// zeros, the longest run of two or more zero groups (the first of equal runs) as "::".
std::string AddressToText6(const std::uint8_t* bytes);

// The address as text: dotted for IPv4, the short form for IPv6 (without its zone).
std::string HostAddressText(const HostAddress& address);

}  // namespace platform
