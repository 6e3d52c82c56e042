// The systemd side of installing: the service manager is the unit folder, the service its unit.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/OSError.h"
#include "platform/Paths.h"
#include "platform/ServicePlatform.h"
#include "platform/posix/PingGroupRange.h"

extern char** environ;

namespace platform {

namespace {

const char* const kDefaultUnitFolder = "/etc/systemd/system";

// Tests redirect the folder; systemd is told only of units in its own folder.
std::string UnitFolder(bool& isDefault) {
  const char* folder = std::getenv("QUELT_UNIT_DIR");
  isDefault = folder == nullptr || *folder == '\0';
  return isDefault ? kDefaultUnitFolder : folder;
}

std::string UnitName(const std::string& serviceName) { return serviceName + ".service"; }

bool SystemdRuns() { return access("/run/systemd/system", F_OK) == 0; }

const char* Systemctl() {
  for (const char* path : {"/usr/bin/systemctl", "/bin/systemctl"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return nullptr;
}

// Runs systemctl without a shell, its chatter discarded; a failure reports no system code.
void RunSystemctl(const char* systemctl, const char* verb, const std::string& unit) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string unitCopy = unit;
  char* argv[] = {const_cast<char*>(systemctl), const_cast<char*>(verb),
                  unit.empty() ? nullptr : unitCopy.data(), nullptr};
  pid_t child = 0;
  int spawned = posix_spawn(&child, systemctl, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) RaiseLastOSError(spawned);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) RaiseLastOSError(0);
}

// A systemd quoted word: backslash and quote escaped, specifiers kept literal; for ExecStart
// also the environment expansion. Control characters could end the line and add directives.
std::string QuotedUnitWord(const std::string& text, bool command) {
  std::string quoted = "\"";
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) RaiseLastOSError(EINVAL);
    if (c == '\\' || c == '"') quoted += '\\';
    if (c == '%') quoted += '%';
    if (c == '$' && command) quoted += '$';
    quoted += c;
  }
  return quoted + "\"";
}

// The unit names no user, so the service runs as root, group 0. Where that group may open ICMP
// datagram sockets when installing, the service needs no capability at all; elsewhere it keeps
// the raw socket's.
std::string CapabilityLines() {
  if (posix::PingSocketsAllowedFor(0)) return "CapabilityBoundingSet=\n";
  return "CapabilityBoundingSet=CAP_NET_RAW\n"
         "AmbientCapabilities=CAP_NET_RAW\n";
}

// Least privilege: no capability beyond the raw socket's, nothing to gain, the system read-only
// except the folder that holds the executable, its log and QUELT.ini.
std::string UnitText(const ServiceRegistration& registration) {
  std::string folder = ExtractFilePath(registration.executablePath);
  return "[Unit]\n"
         "Description=" +
         registration.displayName +
         "\n"
         "After=network.target\n"
         "\n"
         "[Service]\n"
         "Type=notify\n"
         "ExecStart=" +
         QuotedUnitWord(registration.executablePath, true) + "\n" + CapabilityLines() +
         "NoNewPrivileges=yes\n"
         "ProtectSystem=strict\n"
         "ProtectHome=read-only\n"
         "PrivateTmp=yes\n"
         "ReadWritePaths=" +
         QuotedUnitWord(folder, false) +
         "\n"
         "\n"
         "[Install]\n"
         "WantedBy=multi-user.target\n";
}

int Folder(std::uintptr_t handle) { return static_cast<int>(handle); }

}  // namespace

ServiceManager::ServiceManager() {
  bool isDefault = false;
  std::string folder = UnitFolder(isDefault);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) RaiseLastOSError();
  // Root passes permission bits, not a read-only mount: ask the kernel as the writer would.
  if (faccessat(fd, ".", W_OK, AT_EACCESS) < 0) {
    int error = errno;
    close(fd);
    RaiseLastOSError(error);
  }
  handle_ = static_cast<std::uintptr_t>(fd);
}

ServiceManager::~ServiceManager() { close(Folder(handle_)); }

void ServiceManager::Install(const ServiceRegistration& registration) {
  std::string unit = UnitName(registration.name);
  std::string text = UnitText(registration);
  int fd = openat(Folder(handle_), unit.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) RaiseLastOSError();
  ssize_t written = write(fd, text.data(), text.size());
  int error = written == static_cast<ssize_t>(text.size()) ? 0 : (written < 0 ? errno : EIO);
  if (close(fd) < 0 && error == 0) error = errno;
  if (error != 0) {
    unlinkat(Folder(handle_), unit.c_str(), 0);
    RaiseLastOSError(error);
  }
  bool isDefault = false;
  UnitFolder(isDefault);
  const char* systemctl = Systemctl();
  if (isDefault && systemctl != nullptr && SystemdRuns()) {
    RunSystemctl(systemctl, "daemon-reload", "");
    RunSystemctl(systemctl, "enable", unit);
  }
}

void ServiceManager::Uninstall(const std::string& serviceName) {
  std::string unit = UnitName(serviceName);
  struct stat info;
  if (fstatat(Folder(handle_), unit.c_str(), &info, AT_SYMLINK_NOFOLLOW) < 0) RaiseLastOSError();
  bool isDefault = false;
  UnitFolder(isDefault);
  const char* systemctl = Systemctl();
  bool tellSystemd = isDefault && systemctl != nullptr && SystemdRuns();
  if (tellSystemd) RunSystemctl(systemctl, "disable", unit);
  if (unlinkat(Folder(handle_), unit.c_str(), 0) < 0) RaiseLastOSError();
  if (tellSystemd) RunSystemctl(systemctl, "daemon-reload", "");
}

}  // namespace platform
