// The floor of a tick: a program that makes only the system calls that the service's tick must
// make, with no code of its own around them. Every second, woken by a periodic timerfd through
// epoll: the line naming the host (open with create, the lock for no sharing, size and type,
// write, close), a fresh raw socket with the ICMP filter, the time to live and the kernel's
// arrival stamps, the echo request sent, the reply awaited and received with its stamp, the
// outcome's line the same way as the first, and the socket closed, in the service's order. Given a
// metrics file and its size, each tick then also writes that many bytes the least way that no
// reader ever sees half a file: a temporary file created and written, and renamed over the file.
// ratio-footprint.sh runs it beside the service.
//
// usage: bench_tickfloor LOGFILE [METRICS-FILE BYTES]
#include <fcntl.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/LineFloor.h"
#include "wire/ByteOrder.h"
#include "wire/IcmpLayout.h"
#include "wire/InternetChecksum.h"

namespace {

constexpr int kRequestLength = 52;
constexpr int kReceiveRoom = 65535;

// The line as the service writes it: the local date and time, one blank, the message, CR LF.
void WriteLine(const char* path, const char* message) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char line[128];
  std::size_t length = std::strftime(line, sizeof line, "%m/%d/%y %H:%M:%S ", &local);
  length += static_cast<std::size_t>(
      std::snprintf(line + length, sizeof line - length, "%s\r\n", message));

  WriteLineFloor(path, line, length);
}

// One echo to the host, and the line of its outcome.
void Probe(const char* log, const sockaddr_in& host, std::uint16_t identifier,
           std::uint16_t sequence, std::uint8_t* room) {
  std::uint8_t request[kRequestLength] = {wire::kIcmpEchoRequest};
  wire::PutLe16(request + wire::kIcmpIdentifier, identifier);
  wire::PutLe16(request + wire::kIcmpSequence, sequence);
  std::memset(request + 20, 'E', kRequestLength - 20);
  wire::PutLe16(request + wire::kIcmpChecksum, wire::InternetChecksum(request, kRequestLength));

  int fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
  if (fd < 0) return;
  icmp_filter filter{1u << ICMP_ECHO};
  setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
  int ttl = 128;
  setsockopt(fd, SOL_IP, IP_TTL, &ttl, sizeof ttl);
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
  bool answered = false;
  if (sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&host),
             sizeof host) == kRequestLength) {
    pollfd entry{fd, POLLIN, 0};
    while (!answered && poll(&entry, 1, 5000) == 1) {
      iovec part{room, kReceiveRoom};
      alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(timespec))];
      msghdr message{};
      message.msg_iov = &part;
      message.msg_iovlen = 1;
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      ssize_t n = recvmsg(fd, &message, 0);
      if (n < wire::kIpMinHeaderLength + wire::kIcmpHeaderLength) break;
      const std::uint8_t* icmp = room + (room[wire::kIpVersionAndLength] & 0x0f) * 4;
      // The identifier and the sequence number together.
      answered = icmp[wire::kIcmpType] == wire::kIcmpEchoReply &&
                 std::memcmp(icmp + wire::kIcmpIdentifier, request + wire::kIcmpIdentifier, 4) == 0;
    }
  }
  WriteLine(log,
            answered ? "An Echo was received" : "Timeout occurred before a response was received");
  close(fd);
}

// The metrics file's text replaced whole.
void ReplaceFile(const std::string& path, const std::string& temporary,
                 const std::vector<char>& text) {
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  if (written) rename(temporary.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) return 2;
  const char* log = argv[1];
  const std::string metrics = argc == 4 ? argv[2] : "";
  const std::string metricsTemporary = metrics + ".tmp";
  const std::vector<char> metricsText(argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 0, '#');
  sockaddr_in host{};
  host.sin_family = AF_INET;
  host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  static std::uint8_t room[kReceiveRoom];
  const auto identifier = static_cast<std::uint16_t>(getpid());

  int poller = epoll_create1(EPOLL_CLOEXEC);
  int timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  epoll_event event{};
  event.events = EPOLLIN;
  epoll_ctl(poller, EPOLL_CTL_ADD, timer, &event);
  itimerspec period{};
  period.it_interval.tv_sec = 1;
  period.it_value = period.it_interval;
  timerfd_settime(timer, 0, &period, nullptr);

  for (std::uint16_t sequence = 0;; ++sequence) {
    epoll_event ready[8];
    if (epoll_wait(poller, ready, 8, -1) < 1) continue;
    std::uint64_t expirations = 0;
    if (read(timer, &expirations, sizeof expirations) != sizeof expirations) continue;
    WriteLine(log, "Odesilam echo: 127.0.0.1");
    Probe(log, host, identifier, sequence, room);
    if (!metrics.empty()) ReplaceFile(metrics, metricsTemporary, metricsText);
  }
}
