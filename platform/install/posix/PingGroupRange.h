#pragma once
// Who may open ICMP datagram sockets: net.ipv4.ping_group_range of the current network namespace.
#include <sys/types.h>

namespace platform::posix {

inline constexpr const char* kPingGroupRangePath = "/proc/sys/net/ipv4/ping_group_range";

// True when the range at path ("low high", inclusive) holds group; false when it cannot be read.
bool PingSocketsAllowedFor(gid_t group, const char* path = kPingGroupRangePath);

}  // namespace platform::posix
