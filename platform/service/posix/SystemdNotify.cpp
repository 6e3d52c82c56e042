#include "platform/service/posix/SystemdNotify.h"

#include <dlfcn.h>
#include <systemd/sd-daemon.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

// libsystemd is loaded only when systemd runs us: outside it the daemon would carry the library
// and its compression and crypto dependencies for nothing.
decltype(&sd_notify) LoadNotify() {
  void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  return reinterpret_cast<decltype(&sd_notify)>(dlsym(library, "sd_notify"));
}

}  // namespace

int NotifySystemd(const std::string& state) {
  const char* socket = std::getenv("NOTIFY_SOCKET");
  if (socket == nullptr || *socket == '\0') return 0;
  static const decltype(&sd_notify) notify = LoadNotify();
  if (notify == nullptr) return ENOENT;
  int result = notify(0, state.c_str());
  return result < 0 ? -result : 0;
}

}  // namespace platform
