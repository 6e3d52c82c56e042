#include "platform/base/Console.h"

#include <windows.h>

#include <cstdio>

namespace platform {

namespace {

bool Reaches(DWORD stream) {
  HANDLE handle = GetStdHandle(stream);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void UseStartingConsole() {
  bool out = Reaches(STD_OUTPUT_HANDLE), err = Reaches(STD_ERROR_HANDLE);
  if (out && err) return;
  // A window program started from a console gets none of its own: it writes to its parent's.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) (void)std::freopen("CONOUT$", "w", stdout);
  if (!err) (void)std::freopen("CONOUT$", "w", stderr);
}

bool StandardErrorIsTerminal() { return false; }

}  // namespace platform
