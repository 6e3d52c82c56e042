#pragma once
// What each platform's stack implementation provides to the shared part.
#include <cstdint>
#include <string>
#include "platform/net/IPv4Address.h"

namespace platform::detail {

// Loads and starts the socket library (first use) and stops and unloads it (last use).
void StartStack();
void StopStack();

// Looks a name up and gives its first IPv4 address; false with the thread's socket error set
// when it cannot.
bool LookupHost(const std::string& name, IPv4Address& address);

}  // namespace platform::detail
