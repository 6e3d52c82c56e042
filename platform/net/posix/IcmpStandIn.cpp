#include "platform/net/posix/IcmpStandIn.h"

#include <linux/errqueue.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>
#include "wire/RawImage.h"
#include "platform/base/posix/UniqueFd.h"
#include "platform/net/posix/ArrivalStamp.h"

namespace platform::posix {

namespace {

using wire::IcmpArrival;
using wire::IcmpErrorReport;

IPv4Address BytesOf(const in_addr& address) {
  IPv4Address bytes;
  std::memcpy(bytes.data(), &address, bytes.size());
  return bytes;
}

IPv6Address BytesOf(const in6_addr& address) {
  IPv6Address bytes;
  std::memcpy(bytes.data(), &address, bytes.size());
  return bytes;
}

// What one recvmsg gave: the ICMP bytes and what its control messages said.
struct Arrival {
  std::vector<std::uint8_t> data;
  bool truncated = false;
  IcmpArrival ip;
  wire::Icmp6Arrival ip6;
  const sock_extended_err* error = nullptr;  // into control, for a queued report
  bool stamped = false;
  SocketClock::time_point stamp;  // the kernel's, when stamped
  alignas(cmsghdr) unsigned char control[512];
};

// One recvmsg that does not wait; false with errno set when nothing came.
bool ReadArrival(int fd, int flags, std::size_t room, Arrival& arrival) {
  arrival.data.assign(room, 0);
  arrival.error = nullptr;
  arrival.stamped = false;
  arrival.ip = IcmpArrival{};
  arrival.ip6 = wire::Icmp6Arrival{};
  sockaddr_storage from{};
  iovec part{arrival.data.data(), arrival.data.size()};
  msghdr message{};
  message.msg_name = &from;
  message.msg_namelen = sizeof from;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = arrival.control;
  message.msg_controllen = sizeof arrival.control;
  ssize_t received = recvmsg(fd, &message, flags | MSG_DONTWAIT);
  if (received < 0) return false;
  arrival.data.resize(static_cast<std::size_t>(received));
  arrival.truncated = (message.msg_flags & MSG_TRUNC) != 0;
  if (from.ss_family == AF_INET6) {
    arrival.ip6.source = BytesOf(reinterpret_cast<const sockaddr_in6&>(from).sin6_addr);
  } else {
    arrival.ip.source = BytesOf(reinterpret_cast<const sockaddr_in&>(from).sin_addr);
  }
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (ArrivalStampOf(*c, arrival.stamp)) arrival.stamped = true;
    if (c->cmsg_level == SOL_IPV6) {
      if (c->cmsg_type == IPV6_HOPLIMIT) {
        int hops = 0;
        std::memcpy(&hops, CMSG_DATA(c), sizeof hops);
        arrival.ip6.hopLimit = static_cast<std::uint8_t>(hops);
      } else if (c->cmsg_type == IPV6_PKTINFO) {
        in6_pktinfo info;
        std::memcpy(&info, CMSG_DATA(c), sizeof info);
        arrival.ip6.destination = BytesOf(info.ipi6_addr);
      } else if (c->cmsg_type == IPV6_RECVERR) {
        arrival.error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
      }
      continue;
    }
    if (c->cmsg_level != SOL_IP) continue;
    if (c->cmsg_type == IP_TTL) {
      int ttl = 0;
      std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
      arrival.ip.ttl = static_cast<std::uint8_t>(ttl);
    } else if (c->cmsg_type == IP_PKTINFO) {
      in_pktinfo info;
      std::memcpy(&info, CMSG_DATA(c), sizeof info);
      arrival.ip.destination = BytesOf(info.ipi_addr);
    } else if (c->cmsg_type == IP_RECVERR) {
      arrival.error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
    }
  }
  return true;
}

// The report's raw image; false for an error of our own system, which no raw socket would see.
bool ErrorImage(Arrival& arrival, const IcmpStandIn& state, std::vector<std::uint8_t>& image) {
  const sock_extended_err* error = arrival.error;
  if (error != nullptr && state.v6 && error->ee_origin == SO_EE_ORIGIN_ICMP6) {
    sockaddr_in6 offender;
    std::memcpy(&offender, SO_EE_OFFENDER(error), sizeof offender);
    arrival.ip6.source = BytesOf(offender.sin6_addr);
    IcmpErrorReport report{error->ee_type, error->ee_code, error->ee_info, {}, state.ttl};
    image = wire::RawErrorImage6(arrival.ip6, report, state.destination6, arrival.data.data(),
                                 arrival.data.size());
    return true;
  }
  if (error == nullptr || error->ee_origin != SO_EE_ORIGIN_ICMP) return false;
  sockaddr_in offender;
  std::memcpy(&offender, SO_EE_OFFENDER(error), sizeof offender);
  arrival.ip.source = BytesOf(offender.sin_addr);
  IcmpErrorReport report{error->ee_type, error->ee_code, error->ee_info, state.destination,
                         state.ttl};
  image = wire::RawErrorImage(arrival.ip, report, arrival.data.data(), arrival.data.size());
  return true;
}

void SetOption(int fd, int level, int option, bool& ok) {
  int on = 1;
  ok = ok && setsockopt(fd, level, option, &on, sizeof on) == 0;
}

// Binds the socket to any address of its family; false when it cannot.
template <typename Address>
bool BindAny(int fd, Address& local) {
  socklen_t length = sizeof local;
  return bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
         getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0;
}

}  // namespace

int OpenIcmpStandIn(IcmpStandIn& state, bool v6) {
  UniqueFd fd(v6 ? socket(AF_INET6, SOCK_DGRAM, IPPROTO_ICMPV6)
                 : socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP));
  if (!fd) return -1;
  bool ok = true;
  EnableArrivalStamps(fd.Get());
  // Bound at once, so that its port is known from the start.
  sockaddr_in local{};
  sockaddr_in6 local6{};
  if (v6) {
    SetOption(fd.Get(), SOL_IPV6, IPV6_RECVHOPLIMIT, ok);
    SetOption(fd.Get(), SOL_IPV6, IPV6_RECVPKTINFO, ok);
    SetOption(fd.Get(), SOL_IPV6, IPV6_RECVERR, ok);
    local6.sin6_family = AF_INET6;
    ok = ok && BindAny(fd.Get(), local6);
  } else {
    SetOption(fd.Get(), SOL_IP, IP_RECVTTL, ok);
    SetOption(fd.Get(), SOL_IP, IP_PKTINFO, ok);
    SetOption(fd.Get(), SOL_IP, IP_RECVERR, ok);
    local.sin_family = AF_INET;
    ok = ok && BindAny(fd.Get(), local);
  }
  if (!ok) return -1;
  state = IcmpStandIn{};
  state.port = ntohs(v6 ? local6.sin6_port : local.sin_port);
  state.v6 = v6;
  return fd.Release();
}

bool ClearPendingError(int fd) {
  int pending = 0;
  socklen_t length = sizeof pending;
  getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length);
  // With the pending error gone, an error condition means a report in the queue.
  pollfd entry{fd, 0, 0};
  return poll(&entry, 1, 0) == 1 && (entry.revents & POLLERR) != 0;
}

std::int32_t ReceiveAsRaw(int fd, const IcmpStandIn& state, std::uint8_t* buffer,
                          std::int32_t count, SocketClock::time_point& arrivedAt) {
  const auto room = static_cast<std::size_t>(count);
  std::vector<std::uint8_t> image;
  Arrival arrival;
  int ownError = 0;
  // Reports of our own system's errors are passed over; a few tries cover errors that arrive
  // while we read.
  for (int attempt = 0; attempt < 4 && image.empty(); ++attempt) {
    ClearPendingError(fd);
    if (ReadArrival(fd, MSG_ERRQUEUE, room, arrival)) {
      if (!ErrorImage(arrival, state, image) && arrival.error != nullptr)
        ownError = static_cast<int>(arrival.error->ee_errno);
    } else if (ReadArrival(fd, 0, room, arrival)) {
      image = state.v6 ? wire::RawEchoImage6(arrival.ip6, arrival.data.data(), arrival.data.size())
                       : wire::RawEchoImage(arrival.ip, arrival.data.data(), arrival.data.size());
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Nothing left but an error of our own system: the receive failed with it.
      errno = ownError != 0 ? ownError : EAGAIN;
      return -1;
    }
  }
  if (image.empty()) return -1;
  if (arrival.stamped) arrivedAt = arrival.stamp;
  std::copy_n(image.begin(), std::min(image.size(), room), buffer);
  // Winsock fails a datagram that does not fit, leaving its first bytes in the buffer.
  if (arrival.truncated || image.size() > room) {
    errno = EMSGSIZE;
    return -1;
  }
  return static_cast<std::int32_t>(image.size());
}

}  // namespace platform::posix
