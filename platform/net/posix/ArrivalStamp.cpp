#include "platform/net/posix/ArrivalStamp.h"

#include <time.h>
#include <cstring>

namespace platform {

namespace {
SocketClock::time_point FromTimespec(const timespec& t) {
  return SocketClock::time_point(std::chrono::seconds(t.tv_sec) +
                                 std::chrono::nanoseconds(t.tv_nsec));
}
}  // namespace

// The kernel stamps arrivals on the real-time clock, so the sends are timed on it too.
SocketClock::time_point SocketClock::now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return FromTimespec(t);
}

namespace posix {

void EnableArrivalStamps(int fd) {
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
}

bool ArrivalStampOf(const cmsghdr& message, SocketClock::time_point& arrival) {
  if (message.cmsg_level != SOL_SOCKET || message.cmsg_type != SCM_TIMESTAMPNS ||
      message.cmsg_len < CMSG_LEN(sizeof(timespec)))
    return false;
  timespec t;
  std::memcpy(&t, CMSG_DATA(&message), sizeof t);
  arrival = FromTimespec(t);
  return true;
}

}  // namespace posix
}  // namespace platform
