#pragma once
// The systemd unit that installing writes.
#include <string>

#include "platform/install/Install.h"

namespace platform::posix {

// The unit for the registration, hardened to what the service needs: pinging (rawSocket: the
// raw socket's capability, else ICMP datagram sockets and no capability at all), its log and
// QUELT.ini in the executable's folder, and the system log. An EOSError (EINVAL) when systemd
// could not run the executable's path exactly as it is.
std::string UnitText(const ServiceRegistration& registration, bool rawSocket);

}  // namespace platform::posix
