#pragma once
// The kernel's arrival stamps on a socket: turning them on, and reading one from a control
// message of recvmsg.
#include <sys/socket.h>
#include "platform/net/SocketClock.h"

namespace platform::posix {

// Asks the kernel to stamp each datagram's arrival (SO_TIMESTAMPNS); a failure costs only the
// stamps, the receive then takes its own time.
void EnableArrivalStamps(int fd);

// The stamp a control message carries; false for any other message.
bool ArrivalStampOf(const cmsghdr& message, SocketClock::time_point& arrival);

}  // namespace platform::posix
