#include "platform/install/posix/LogAccess.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/base/OSError.h"
#include "platform/base/Paths.h"

namespace platform::posix {

namespace {

// Capabilities belong to a thread: dropping them in a thread of its own leaves the installer's.
int AccessAsUnit(const std::string& folder, const std::string& logPath, bool rawSocket) {
  int error = 0;
  std::thread checker([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, sets) != 0) {
      error = errno;
      return;
    }
    for (unsigned i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) {
      std::uint32_t keep =
          rawSocket && CAP_TO_INDEX(CAP_NET_RAW) == i ? CAP_TO_MASK(CAP_NET_RAW) : 0;
      sets[i].effective &= keep;
      sets[i].permitted &= keep;
      sets[i].inheritable = 0;
    }
    if (syscall(SYS_capset, &header, sets) != 0) {
      error = errno;
      return;
    }
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) < 0) {
      error = errno;
    } else if (faccessat(AT_FDCWD, logPath.c_str(), R_OK | W_OK, AT_EACCESS) < 0 &&
               errno != ENOENT) {
      error = errno;
    }
  });
  checker.join();
  return error;
}

}  // namespace

void CheckLogAccessAsUnit(const std::string& logPath, bool rawSocket) {
  std::string folder = ExtractFilePath(logPath);
  int error = AccessAsUnit(folder, logPath, rawSocket);
  if (error == 0) return;
  throw EOSError(OSErrorMessage(error) + "\r\nThe service runs as root without the right to " +
                     "override file permissions and could not write its log " + logPath +
                     ": give the folder " + folder +
                     " and its files to root, or install from a folder that root owns",
                 error);
}

}  // namespace platform::posix
