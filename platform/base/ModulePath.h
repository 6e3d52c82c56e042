#pragma once
// Where the running code lives: the executable's path, and the module of a code address for the
// exception box.
#include <cstdint>
#include <string>

namespace platform {

// Full path of the running executable (GetModuleFileNameA with 512 bytes / /proc/self/exe);
// empty when the system cannot give it whole, for a path longer than its limit.
std::string ExecutablePath();

// The same for the service's start and install, which cannot go on without it: EOSError with
// the system's text for a name that is too long.
std::string RequiredExecutablePath();

struct CodeLocation {
  std::string moduleFileName;  // file name (no folder) of the module holding the address
  std::uintptr_t offset;       // the address relative to that module's base
};
CodeLocation LocateCode(const void* address);

}  // namespace platform
