#pragma once
// Hands a file to the desktop, which opens it with the program registered for its type.
#include <string>

namespace platform {

// Windows: ShellExecuteA with the verb "open" and SW_SHOWNORMAL. Linux: xdg-open, started without
// a shell and reaped in the background. Returns at once; whether the desktop could open the file
// is not reported.
void ShellOpen(const std::string& path);

}  // namespace platform
