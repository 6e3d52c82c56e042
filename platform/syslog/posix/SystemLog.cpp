#include "platform/syslog/posix/SystemLog.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdio>
#include <cstring>

#include "platform/base/posix/UniqueFd.h"

namespace platform::posix {

namespace {

bool Listens(const char* path) {
  UniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!fd) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
  return connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

bool SystemLogListens() { return Listens("/dev/log") || Listens("/run/systemd/journal/socket"); }

void WriteEntryToStandardError(const std::string& source, const std::string& text) {
  std::string line = source + ": " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform::posix
