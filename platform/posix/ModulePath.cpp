/*
 * Finds the running executable through /proc and maps a code address to its module's file name and
 * an offset from the load base, or to the executable's name and the raw address when no module is
 * found.
 */
#include "platform/ModulePath.h"

#include <dlfcn.h>
#include <unistd.h>

#include "platform/Paths.h"

namespace platform {

std::string ExecutablePath() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink writes no terminating zero, so the length comes from n; failure gives an empty
  // string.
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

CodeLocation LocateCode(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    return {ExtractFileName(ExecutablePath()), reinterpret_cast<std::uintptr_t>(address)};
  }
  return {ExtractFileName(info.dli_fname), reinterpret_cast<std::uintptr_t>(address) -
                                               reinterpret_cast<std::uintptr_t>(info.dli_fbase)};
}

}  // namespace platform
