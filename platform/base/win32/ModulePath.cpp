/*
 * Finds the path of the running program, and turns a code address into a module's file name and an
 * offset that does not depend on where the module was loaded.
 */
#include "platform/base/ModulePath.h"

#include <windows.h>

#include "platform/base/OSError.h"
#include "platform/base/Paths.h"

namespace platform {

std::string ExecutablePath() {
  char buffer[512];
  // A path that does not fit comes back cut to the buffer's size: no path at all.
  DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  if (n == 0 || n >= sizeof buffer) return std::string();
  return std::string(buffer, n);
}

std::string RequiredExecutablePath() {
  std::string path = ExecutablePath();
  if (path.empty()) {
    throw EOSError(SystemErrorText(ERROR_FILENAME_EXCED_RANGE), ERROR_FILENAME_EXCED_RANGE);
  }
  return path;
}

CodeLocation LocateCode(const void* address) {
  HMODULE module = nullptr;
  // The lookup takes no reference on the module, so there is none to give back.
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<const char*>(address), &module)) {
    // An address in no module keeps its absolute value, under the program's own name.
    return {ExtractFileName(ExecutablePath()), reinterpret_cast<std::uintptr_t>(address)};
  }
  char name[512];
  DWORD n = GetModuleFileNameA(module, name, sizeof name);
  // A module's handle is its load address: 0x10001234 in a module at 0x10000000 gives 0x1234.
  return {ExtractFileName(std::string(name, n)),
          reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module)};
}

}  // namespace platform
