#pragma once
// Where the running code lives: the executable's path, and the module of a code address for the
// exception box.
#include <cstdint>
#include <string>

namespace platform {

// Full path of the running executable (GetModuleFileNameA with 512 bytes / /proc/self/exe).
std::string ExecutablePath();

struct CodeLocation {
  std::string moduleFileName;  // file name (no folder) of the module holding the address
  std::uintptr_t offset;       // the address relative to that module's base
};
CodeLocation LocateCode(const void* address);

}  // namespace platform
