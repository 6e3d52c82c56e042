#pragma once
// The IPv4 socket address of a destination, built alike for either system's sockaddr_in. Include
// it after the system's socket headers, which define sockaddr_in and AF_INET.
#include <cstdint>
#include <cstring>
#include "wire/ByteOrder.h"
#include "platform/net/IPv4Address.h"

namespace platform::detail {

inline sockaddr_in SocketAddress(const IPv4Address& address, std::int32_t port) {
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  wire::PutBe16(reinterpret_cast<std::uint8_t*>(&destination.sin_port),
                static_cast<std::uint16_t>(port));
  std::memcpy(&destination.sin_addr, address.data(), address.size());
  return destination;
}

}  // namespace platform::detail
