/*
 * Hands the path to the shell's "open" verb, ignoring the result.
 */
#include "platform/ui/ShellOpen.h"

#include <windows.h>
#include <shellapi.h>

namespace platform {

void ShellOpen(const std::string& path) {
  ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace platform
