#include "platform/base/ModulePath.h"

#include <windows.h>

#include <cwchar>
#include <string>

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

namespace {

// Whether the narrow path names the file the wide one does: a character that the process's code
// page lacks comes back as another (C:\Merení for C:\Měření), and the service, its log and its
// event sources would all be registered at a folder that does not exist.
bool SpeltWhole(const std::string& path) {
  wchar_t wide[512];
  DWORD n = GetModuleFileNameW(nullptr, wide, sizeof wide / sizeof wide[0]);
  if (n == 0 || n >= sizeof wide / sizeof wide[0]) return false;
  wchar_t back[512];
  int m = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path.data(),
                              static_cast<int>(path.size()), back, sizeof back / sizeof back[0]);
  return m == static_cast<int>(n) && std::wmemcmp(back, wide, n) == 0;
}

}  // namespace

std::string RequiredExecutablePath() {
  std::string path = ExecutablePath();
  if (path.empty()) {
    throw EOSError(SystemErrorText(ERROR_FILENAME_EXCED_RANGE), ERROR_FILENAME_EXCED_RANGE);
  }
  if (!SpeltWhole(path)) {
    throw EOSError("The folder of " + ExtractFileName(path) + " cannot be spelt in code page " +
                       std::to_string(GetACP()) + ": " +
                       SystemErrorText(ERROR_NO_UNICODE_TRANSLATION) +
                       " Move it to a folder whose name has only characters of that code page.",
                   ERROR_NO_UNICODE_TRANSLATION);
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
