// Test fixture, a native program on every target: another process on the machine that pings a
// host with large echo requests (1400 bytes of payload every 20 ms, as path-MTU checks do) until
// SIGTERM, or for two minutes at the most. Its replies reach every raw ICMP socket on the host.
// usage: echo_neighbour ADDRESS
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>
#include "platform/ByteOrder.h"
#include "platform/InternetChecksum.h"

int main(int argc, char** argv) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  if (argc != 2 || inet_pton(AF_INET, argv[1], &to.sin_addr) != 1) {
    std::fprintf(stderr, "usage: %s ADDRESS\n", argv[0]);
    return 2;
  }
  int fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
  if (fd < 0) {
    std::perror("echo_neighbour");
    return 1;
  }
  constexpr std::size_t kHeader = 8, kPayload = 1400;
  constexpr int kPeriodMs = 20, kLifetimeMs = 120000;
  std::vector<std::uint8_t> request(kHeader + kPayload, 0x4E);
  const auto identifier = static_cast<std::uint16_t>(getpid() ^ 0x5A5A);
  for (int sent = 0; sent * kPeriodMs < kLifetimeMs; ++sent) {
    request[0] = 8;  // echo request, code 0
    request[1] = 0;
    platform::PutBe16(&request[4], identifier);
    platform::PutBe16(&request[6], static_cast<std::uint16_t>(sent));
    platform::PutLe16(&request[2], 0);
    platform::PutLe16(&request[2], platform::InternetChecksum(
                                       request.data(), static_cast<std::int32_t>(request.size())));
    sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to),
           sizeof to);
    usleep(kPeriodMs * 1000);
  }
  return 0;
}
