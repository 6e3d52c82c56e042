#pragma once
// IPv6 through Winsock 2 (ws2_32.dll), loaded at run time on the first IPv6 use and kept until
// the stack stops; IPv4 stays on Winsock 1.1. Declared here without the Winsock 2 headers, which
// cannot stand beside Winsock 1.1's.
#include <cstdint>
#include <string>
#include "platform/net/HostAddress.h"

namespace platform::win32 {

using Socket2 = std::uintptr_t;

// False with the thread's socket error set (10047 when ws2_32.dll cannot be had).
bool Winsock2Ready();
// Unloads what Winsock2Ready loaded.
void StopWinsock2();

// An IPv6 address in text (a zone as a number after "%"), or with numericOnly false a name's
// first IPv6 address; false when there is none, with the socket error set for a name.
bool LookupIPv6(const std::string& text, bool numericOnly, HostAddress& address);

// An AF_INET6 socket; -1 (INVALID_SOCKET) on failure.
Socket2 OpenSocket6(std::int32_t type, std::int32_t protocol);
// The hop limit of unicast datagrams; the result of setsockopt.
int SetHopLimit(Socket2 s, std::int32_t hops);
int SendTo6(Socket2 s, const HostAddress& address, std::int32_t port, const void* buffer,
            std::int32_t size);
// One datagram into buffer and its sender; the count or -1.
int RecvFrom6(Socket2 s, std::uint8_t* buffer, std::int32_t count, IPv6Address& source);

}  // namespace platform::win32
