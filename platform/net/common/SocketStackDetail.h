#pragma once
// What each platform's stack implementation provides to the shared part.
#include <cstdint>
#include <string>
#include "platform/net/HostAddress.h"
#include "platform/net/IPv4Address.h"

namespace platform::detail {

// Loads and starts the socket library (first use) and stops and unloads it (last use).
void StartStack();
void StopStack();

// Looks a name up and gives its first IPv4 address; false with the thread's socket error set
// when it cannot.
bool LookupHost(const std::string& name, IPv4Address& address);

// An IPv6 address in text, with a zone by name or number after "%"; false for anything else.
bool ParseIPv6(const std::string& text, HostAddress& address);
// Looks a name up and gives its first IPv6 address; false with the thread's socket error set.
bool LookupHost6(const std::string& name, HostAddress& address);

}  // namespace platform::detail
