#include "platform/syslog/posix/SystemLog.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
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
  // Straight to the descriptor, not through stdio: a standard error that nobody reads then
  // holds up this write alone, never the stream's lock that the dialogs and the process's exit
  // take.
  std::string line = source + ": " + text + "\n";
  for (std::size_t done = 0; done < line.size();) {
    ssize_t written = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace platform::posix
