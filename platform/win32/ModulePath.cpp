/*
 * Names the running executable, and turns a code address into a module's file name plus an offset
 * that does not depend on where the module was loaded.
 */
#include "platform/ModulePath.h"

#include <windows.h>

#include "platform/Paths.h"

namespace platform {

std::string ExecutablePath() {
  char buffer[512];
  DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return std::string(buffer, n);
}

CodeLocation LocateCode(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<const char*>(address), &module)) {
    // An address inside no module keeps its absolute value.
    return {ExtractFileName(ExecutablePath()), reinterpret_cast<std::uintptr_t>(address)};
  }
  char name[512];
  DWORD n = GetModuleFileNameA(module, name, sizeof name);
  // A module handle is its load address.
  return {ExtractFileName(std::string(name, n)),
          reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module)};
}

}  // namespace platform
