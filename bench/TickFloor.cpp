// The floor of a tick: a program that makes only the system calls that the service's tick must
// make, with no code of its own around them. Every second, woken by a periodic timerfd through
// epoll: the line naming the host (open with create, the lock for no sharing, size and type,
// write, close), a fresh raw socket with the ICMP filter and the time to live, the echo request
// sent, the reply awaited and received, the outcome's line the same way as the first, and the
// socket closed, in the service's order. ratio-footprint.sh runs it beside the service.
// usage: bench_tickfloor LOGFILE
#include <fcntl.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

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

  int fd = open(path, O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return;
  struct statx info;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &info) == 0 && S_ISREG(info.stx_mode)) {
    (void)!write(fd, line, length);
  }
  close(fd);
}

std::uint16_t Checksum(const std::uint8_t* bytes, int length) {
  std::uint32_t sum = 0;
  for (int i = 0; i + 1 < length; i += 2)
    sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
  if (length % 2 != 0) sum += static_cast<std::uint32_t>(bytes[length - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

// One echo to the host, and the line of its outcome.
void Probe(const char* log, const sockaddr_in& host, std::uint16_t identifier,
           std::uint16_t sequence, std::uint8_t* room) {
  std::uint8_t request[kRequestLength] = {8, 0, 0, 0};
  request[4] = static_cast<std::uint8_t>(identifier);
  request[5] = static_cast<std::uint8_t>(identifier >> 8);
  request[6] = static_cast<std::uint8_t>(sequence);
  request[7] = static_cast<std::uint8_t>(sequence >> 8);
  std::memset(request + 20, 'E', kRequestLength - 20);
  std::uint16_t sum = Checksum(request, kRequestLength);
  request[2] = static_cast<std::uint8_t>(sum >> 8);
  request[3] = static_cast<std::uint8_t>(sum);

  int fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
  if (fd < 0) return;
  icmp_filter filter{1u << ICMP_ECHO};
  setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
  int ttl = 128;
  setsockopt(fd, SOL_IP, IP_TTL, &ttl, sizeof ttl);
  bool answered = false;
  if (sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&host),
             sizeof host) == kRequestLength) {
    pollfd entry{fd, POLLIN, 0};
    while (!answered && poll(&entry, 1, 5000) == 1) {
      iovec part{room, kReceiveRoom};
      msghdr message{};
      message.msg_iov = &part;
      message.msg_iovlen = 1;
      ssize_t n = recvmsg(fd, &message, 0);
      if (n < 28) break;
      const std::uint8_t* icmp = room + (room[0] & 0x0f) * 4;
      answered = icmp[0] == 0 && std::memcmp(icmp + 4, request + 4, 4) == 0;
    }
  }
  WriteLine(log,
            answered ? "An Echo was received" : "Timeout occurred before a response was received");
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* log = argv[1];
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
  }
}
