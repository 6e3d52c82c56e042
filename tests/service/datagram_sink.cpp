// Test fixture: binds a Unix datagram socket at a path and appends every datagram it receives,
// followed by a line feed, to a file; ends on SIGTERM. Stands in for systemd's notify socket and
// for the system log's /dev/log.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOCKET-PATH OUTPUT-FILE\n", argv[0]);
    return 2;
  }
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
  unlink(argv[1]);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
    std::perror("datagram_sink");
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "ab");
  if (out == nullptr) return 1;
  char buffer[65536];
  for (;;) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) continue;
    std::fwrite(buffer, 1, static_cast<std::size_t>(n), out);
    std::fputc('\n', out);
    std::fflush(out);
  }
}
