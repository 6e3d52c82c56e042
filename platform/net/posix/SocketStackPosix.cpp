// The socket stack over BSD sockets.
#include <netdb.h>
#include <linux/icmp.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include "platform/base/posix/UniqueFd.h"
#include "platform/net/SocketStack.h"
#include "platform/net/WinsockErrors.h"
#include "platform/net/common/SocketAddress.h"
#include "platform/net/common/SocketStackDetail.h"
#include "platform/net/posix/ArrivalStamp.h"
#include "platform/net/posix/ErrnoToWinsock.h"
#include "platform/net/posix/IcmpStandIn.h"
#include "wire/IcmpLayout.h"
#include "wire/RawImage.h"

namespace platform {

namespace {
// Winsock keeps the last error per thread; so do we, already in its numbering.
thread_local std::int32_t lastSocketError = 0;

void SetSocketError(std::int32_t code) { lastSocketError = code; }
void SetSocketErrorFromErrno() { SetSocketError(posix::WinsockFromErrno(errno)); }

// The first IPv4 address of a name; false with the socket error set when there is none.
bool LookupName(const char* name, IPv4Address& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  int result = getaddrinfo(name, nullptr, &hints, &found);
  if (result != 0 || found == nullptr) {
    SetSocketError(result != 0 ? posix::WinsockFromResolver(result, errno) : kWSANO_DATA);
    return false;
  }
  const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  std::memcpy(address.data(), &in->sin_addr, address.size());
  freeaddrinfo(found);
  return true;
}

// The first IPv6 address of a text: with numericOnly an address (and zone) alone.
bool LookupName6(const char* name, bool numericOnly, HostAddress& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET6;
  if (numericOnly) hints.ai_flags = AI_NUMERICHOST;
  addrinfo* found = nullptr;
  int result = getaddrinfo(name, nullptr, &hints, &found);
  if (result != 0 || found == nullptr) {
    if (!numericOnly)
      SetSocketError(result != 0 ? posix::WinsockFromResolver(result, errno) : kWSANO_DATA);
    return false;
  }
  const auto* in6 = reinterpret_cast<const sockaddr_in6*>(found->ai_addr);
  address = HostAddress::Of(IPv6Address{}, in6->sin6_scope_id);
  std::memcpy(address.v6Bytes.data(), &in6->sin6_addr, address.v6Bytes.size());
  freeaddrinfo(found);
  return true;
}

int NativeFd(NativeSocket handle) { return static_cast<int>(handle); }

// The options an ICMPv6 socket needs to tell what a raw IPv4 socket's header would: the hop
// limit and our own address of every arrival.
void AskForArrivalDetails6(int fd) {
  int on = 1;
  setsockopt(fd, IPPROTO_IPV6, IPV6_RECVHOPLIMIT, &on, sizeof on);
  setsockopt(fd, IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on);
}

// One datagram of a raw IPv6 socket with an IPv6 header written in front of it.
std::int32_t RecvWithHeader6(int fd, std::uint8_t* buffer, std::int32_t count,
                             std::uint8_t nextHeader, SocketClock::time_point& arrivedAt) {
  constexpr std::int32_t header = wire::kIp6HeaderLength;
  if (count <= header) {
    errno = EMSGSIZE;
    return -1;
  }
  sockaddr_in6 from{};
  iovec part{buffer + header, static_cast<std::size_t>(count - header)};
  alignas(cmsghdr) unsigned char control[256];
  msghdr message{};
  message.msg_name = &from;
  message.msg_namelen = sizeof from;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t received = recvmsg(fd, &message, 0);
  if (received < 0) return -1;
  wire::Icmp6Arrival arrival;
  std::memcpy(arrival.source.data(), &from.sin6_addr, arrival.source.size());
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    posix::ArrivalStampOf(*c, arrivedAt);
    if (c->cmsg_level != IPPROTO_IPV6) continue;
    if (c->cmsg_type == IPV6_HOPLIMIT) {
      int hops = 0;
      std::memcpy(&hops, CMSG_DATA(c), sizeof hops);
      arrival.hopLimit = static_cast<std::uint8_t>(hops);
    } else if (c->cmsg_type == IPV6_PKTINFO) {
      in6_pktinfo info;
      std::memcpy(&info, CMSG_DATA(c), sizeof info);
      std::memcpy(arrival.destination.data(), &info.ipi6_addr, arrival.destination.size());
    }
  }
  wire::PutIpv6Header(buffer, static_cast<std::size_t>(received), nextHeader, arrival);
  if ((message.msg_flags & MSG_TRUNC) != 0) {
    errno = EMSGSIZE;
    return -1;
  }
  return static_cast<std::int32_t>(received) + header;
}
}  // namespace

namespace detail {

// BSD sockets need no start and no stop.
void StartStack() {}
void StopStack() {}

bool LookupHost(const std::string& name, IPv4Address& address) {
  if (!name.empty()) return LookupName(name.c_str(), address);
  // As Winsock's lookup of "": the machine's own name, or its loopback address when that name
  // does not resolve.
  char own[256] = {};
  if (gethostname(own, sizeof own - 1) != 0 || own[0] == '\0' || !LookupName(own, address))
    address = {127, 0, 0, 1};
  return true;
}

bool ParseIPv6(const std::string& text, HostAddress& address) {
  return text.find(':') != std::string::npos && LookupName6(text.c_str(), true, address);
}

bool LookupHost6(const std::string& name, HostAddress& address) {
  return LookupName6(name.c_str(), false, address);
}

}  // namespace detail

std::int32_t LastSocketError() { return lastSocketError; }

std::string IcmpPrivilegeAdvice(const std::string& program) {
  return "run it as root, grant it the capability (sudo setcap cap_net_raw+ep " + program +
         "), or widen the ping group range to its group (sudo sysctl -w "
         "net.ipv4.ping_group_range=\"0 2147483647\")";
}

// Present while an ICMP datagram socket stands in for the raw one.
struct TSocketHandle::Native {
  posix::IcmpStandIn standIn;
};

TSocketHandle::TSocketHandle() = default;
TSocketHandle::~TSocketHandle() { CloseSocket(); }

std::optional<std::uint16_t> TSocketHandle::StandInPort() const {
  if (!native_) return std::nullopt;
  return native_->standIn.port;
}

void TSocketHandle::Allocate(std::int32_t type, std::int32_t protocol, bool v6) {
  CloseSocket();
  // Winsock's SOCK_RAW is 3 as on Linux; the other types share their numbers as well.
  int fd = socket(v6 ? AF_INET6 : AF_INET, type, protocol);
  const int icmpProtocol = v6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP};
  const bool icmp = type == SOCK_RAW && protocol == icmpProtocol;
  if (fd >= 0 && v6) {
    AskForArrivalDetails6(fd);
    if (icmp) {
      // As for IPv4: our own requests stay out of the queue.
      icmp6_filter filter;
      ICMP6_FILTER_SETPASSALL(&filter);
      ICMP6_FILTER_SETBLOCK(ICMP6_ECHO_REQUEST, &filter);
      setsockopt(fd, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof filter);
    }
  }
  if (fd >= 0 && !v6 && icmp) {
    // The client passes over every echo request; the kernel keeps them out of the queue (on
    // loopback it would otherwise wake us for our own request). A failure costs nothing.
    icmp_filter filter{1u << ICMP_ECHO};
    setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
  }
  if (fd >= 0) posix::EnableArrivalStamps(fd);
  // Without the privilege for a raw socket, an ICMP datagram socket does the echo exchange
  // where the system allows it; the raw socket's refusal is the error when it does not.
  int refusal = errno;
  if (fd < 0 && (refusal == EPERM || refusal == EACCES) && icmp) {
    auto standIn = std::make_unique<Native>();
    fd = posix::OpenIcmpStandIn(standIn->standIn, v6);
    if (fd >= 0) native_ = std::move(standIn);
    errno = refusal;
  }
  if (fd < 0) {
    SetSocketErrorFromErrno();
    throw EInvalidSocket();
  }
  handle_ = fd;
  v6_ = v6;
  protocol_ = protocol;
}

void TSocketHandle::SetSockOpt(std::int32_t level, std::int32_t option, std::int32_t value) {
  int nativeLevel = -1, nativeOption = -1;
  if (level == kLevelIp && option == kOptionIpTtl) {
    nativeLevel = v6_ ? IPPROTO_IPV6 : IPPROTO_IP;
    nativeOption = v6_ ? IPV6_UNICAST_HOPS : IP_TTL;
  }
  int result;
  if (nativeLevel < 0) {
    SetSocketError(kWSAENOPROTOOPT);
    result = -1;
  } else {
    result = setsockopt(NativeFd(handle_), nativeLevel, nativeOption, &value, sizeof value);
    if (result != 0) SetSocketErrorFromErrno();
    if (result == 0 && native_) native_->standIn.ttl = static_cast<std::uint8_t>(value);
  }
  CheckForSocketError(result == 0 ? 0 : -1);
}

void TSocketHandle::SendTo(const IPv4Address& address, std::int32_t port, const void* buffer,
                           std::int32_t size, SocketClock::time_point* startedAt) {
  SendTo(HostAddress::Of(address), port, buffer, size, startedAt);
}

void TSocketHandle::SendTo(const HostAddress& address, std::int32_t port, const void* buffer,
                           std::int32_t size, SocketClock::time_point* startedAt) {
  const auto destination = detail::SocketAddress(address.v4, port);
  sockaddr_in6 destination6{};
  destination6.sin6_family = AF_INET6;
  destination6.sin6_port = destination.sin_port;
  std::memcpy(&destination6.sin6_addr, address.v6Bytes.data(), address.v6Bytes.size());
  destination6.sin6_scope_id = address.zone;
  auto send = [&] {
    if (startedAt != nullptr) *startedAt = SocketClock::now();
    if (address.v6)
      return sendto(NativeFd(handle_), buffer, static_cast<std::size_t>(size), 0,
                    reinterpret_cast<const sockaddr*>(&destination6), sizeof destination6);
    return sendto(NativeFd(handle_), buffer, static_cast<std::size_t>(size), 0,
                  reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
  };
  // An ICMP error left pending on a stand-in fails its next send; its report is read as a
  // datagram instead. Once more if one came in just now.
  if (native_) posix::ClearPendingError(NativeFd(handle_));
  ssize_t sent = send();
  if (sent < 0 && native_ && posix::ClearPendingError(NativeFd(handle_))) sent = send();
  if (sent < 0) SetSocketErrorFromErrno();
  if (sent >= 0 && native_) {
    native_->standIn.destination = address.v4;
    native_->standIn.destination6 = address.v6Bytes;
  }
  if (sent < 0) {
    if (LastSocketError() == kWSAEMSGSIZE) throw EPackageSizeTooBig();
    CheckForSocketError(-1);
  }
  if (sent != size) throw ENotAllBytesSent();
}

bool TSocketHandle::Readable(std::int32_t milliseconds) {
  if (!HandleAllocated()) throw EConnClosedGracefully();
  // Winsock's select refuses a negative time; only -2 means no limit.
  if (milliseconds < 0 && milliseconds != -2) return false;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  pollfd entry{NativeFd(handle_), POLLIN, 0};
  for (;;) {
    int wait = -1;
    if (milliseconds != -2) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    int result = poll(&entry, 1, wait);
    const auto seen = SocketClock::now();
    // A signal is no reason to cut the wait short: wait on for the time that is left.
    if (result < 0 && errno == EINTR) continue;
    if (result != 1) return false;
    if ((entry.revents & POLLIN) != 0) {
      readableAt_ = seen;
      return true;
    }
    // A stand-in's error reports are datagrams too; a pending error without one is not.
    if (native_ && (entry.revents & POLLERR) != 0) {
      if (posix::ClearPendingError(NativeFd(handle_))) {
        readableAt_ = seen;
        return true;
      }
      continue;
    }
    return false;
  }
}

std::int32_t TSocketHandle::Recv(void* buffer, std::int32_t count) {
  SocketClock::time_point arrival;
  return RecvStamped(buffer, count, arrival);
}

std::int32_t TSocketHandle::RecvStamped(void* buffer, std::int32_t count,
                                        SocketClock::time_point& arrival) {
  // Without the kernel's stamp, the wait's time is the nearest to the arrival.
  arrival = readableAt_ != SocketClock::time_point{} ? readableAt_ : SocketClock::now();
  readableAt_ = {};
  if (native_) {
    std::int32_t n = posix::ReceiveAsRaw(NativeFd(handle_), native_->standIn,
                                         static_cast<std::uint8_t*>(buffer), count, arrival);
    if (n < 0) SetSocketErrorFromErrno();
    return n;
  }
  if (v6_) {
    std::int32_t n = RecvWithHeader6(NativeFd(handle_), static_cast<std::uint8_t*>(buffer), count,
                                     static_cast<std::uint8_t>(protocol_), arrival);
    if (n < 0) SetSocketErrorFromErrno();
    return n;
  }
  iovec part{buffer, static_cast<std::size_t>(count)};
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(timespec))];
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t received = recvmsg(NativeFd(handle_), &message, 0);
  if (received < 0) {
    SetSocketErrorFromErrno();
    return -1;
  }
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c))
    posix::ArrivalStampOf(*c, arrival);
  // Winsock fails a datagram that does not fit, leaving its first bytes in the buffer.
  if ((message.msg_flags & MSG_TRUNC) != 0) {
    SetSocketError(kWSAEMSGSIZE);
    return -1;
  }
  return static_cast<std::int32_t>(received);
}

void TSocketHandle::CloseSocket() {
  if (!HandleAllocated()) return;
  posix::UniqueFd fd(NativeFd(handle_));  // never connected, so there is nothing to shut down
  handle_ = kInvalidNativeSocket;
  v6_ = false;
  native_.reset();
}

}  // namespace platform
