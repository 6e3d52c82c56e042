/*
 * Finds the running executable through /proc and the module of a code address through the dynamic
 * linker.
 */
#include "platform/base/ModulePath.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/OSError.h"
#include "platform/base/Paths.h"

namespace platform {

std::string ExecutablePath() {
  // The kernel gives at most 4095 bytes; a longer path fails with ENAMETOOLONG.
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink neither adds a null nor reports a cut, so a full buffer counts as too long.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::string();
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string RequiredExecutablePath() {
  std::string path = ExecutablePath();
  if (path.empty()) throw EOSError(SystemErrorText(ENAMETOOLONG), ENAMETOOLONG);
  return path;
}

CodeLocation LocateCode(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    // No module is known here: the executable's name stands in, and the offset is the whole
    // address.
    return {ExtractFileName(ExecutablePath()), reinterpret_cast<std::uintptr_t>(address)};
  }
  // An address of 0x401234 in a module based at 0x400000 gives 0x1234.
  return {ExtractFileName(info.dli_fname), reinterpret_cast<std::uintptr_t>(address) -
                                               reinterpret_cast<std::uintptr_t>(info.dli_fbase)};
}

}  // namespace platform
