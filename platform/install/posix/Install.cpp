// The systemd side of installing: the service manager is the unit folder, the service its unit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/base/OSError.h"
#include "platform/base/Paths.h"
#include "platform/base/posix/UniqueFd.h"
#include "platform/install/Install.h"
#include "platform/install/posix/LogAccess.h"
#include "platform/install/posix/PingGroupRange.h"
#include "platform/install/posix/Systemctl.h"
#include "platform/install/posix/UnitFile.h"

namespace platform {

struct ServiceManager::Native {
  posix::UniqueFd folder;
};

namespace {

const char* const kDefaultUnitFolder = "/etc/systemd/system";

// Tests redirect the folder; systemd is told only of units in its own folder.
std::string UnitFolder(bool& isDefault) {
  const char* folder = std::getenv("QUELT_UNIT_DIR");
  isDefault = folder == nullptr || *folder == '\0';
  return isDefault ? kDefaultUnitFolder : folder;
}

bool TellSystemd() {
  bool isDefault = false;
  UnitFolder(isDefault);
  return isDefault && posix::SystemdReachable();
}

std::string UnitName(const std::string& serviceName) { return serviceName + ".service"; }

void WriteUnit(int folder, const std::string& unit, const std::string& text) {
  posix::UniqueFd file(
      openat(folder, unit.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!file) RaiseLastOSError();
  ssize_t written = write(file.Get(), text.data(), text.size());
  int error = written == static_cast<ssize_t>(text.size()) ? 0 : (written < 0 ? errno : EIO);
  // A unit whose close failed may not be on the disk whole.
  int closed = file.Close();
  if (error == 0) error = closed;
  if (error != 0) {
    unlinkat(folder, unit.c_str(), 0);
    RaiseLastOSError(error);
  }
}

}  // namespace

ServiceManager::ServiceManager() {
  bool isDefault = false;
  std::string folder = UnitFolder(isDefault);
  posix::UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) RaiseLastOSError();
  // Root passes permission bits, not a read-only mount: ask the kernel as the writer would.
  if (faccessat(fd.Get(), ".", W_OK, AT_EACCESS) < 0) RaiseLastOSError();
  native_ = std::make_unique<Native>(Native{std::move(fd)});
}

ServiceManager::~ServiceManager() = default;

void ServiceManager::Install(const ServiceRegistration& registration) {
  // The unit's capabilities follow the ping group range as it is now.
  bool rawSocket = !posix::PingSocketsAllowedFor(0);
  std::string text = posix::UnitText(registration, rawSocket);
  // Never a running service that cannot keep its log.
  posix::CheckLogAccessAsUnit(ChangeFileExt(registration.executablePath, ".log"), rawSocket);
  std::string unit = UnitName(registration.name);
  WriteUnit(native_->folder.Get(), unit, text);
  if (!TellSystemd()) return;
  // Either installed and enabled (unless installed disabled), or nothing left behind that a new
  // install would trip over.
  try {
    posix::RunSystemctl({"daemon-reload"});
    if (registration.startType != kDisabledStart) posix::RunSystemctl({"enable", unit});
  } catch (...) {
    unlinkat(native_->folder.Get(), unit.c_str(), 0);
    try {
      posix::RunSystemctl({"daemon-reload"});
    } catch (...) {
      // The reload that failed first says why; systemd reads the folder again at its next one.
    }
    throw;
  }
}

// systemd keeps the journal's identifiers itself: there are no sources to remove.
void ServiceManager::Uninstall(const std::string& serviceName,
                               const std::vector<std::string>& /*eventSources*/) {
  std::string unit = UnitName(serviceName);
  struct stat info;
  if (fstatat(native_->folder.Get(), unit.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0)
    RaiseLastOSError();
  bool tellSystemd = TellSystemd();
  if (tellSystemd) {
    // A service left running without its unit would log on unmanaged: it ends first, with the
    // closing line of its log.
    posix::RunSystemctl({"stop", unit});
    posix::RunSystemctl({"disable", unit});
  }
  if (unlinkat(native_->folder.Get(), unit.c_str(), 0) < 0) RaiseLastOSError();
  if (tellSystemd) posix::RunSystemctl({"daemon-reload"});
}

}  // namespace platform
