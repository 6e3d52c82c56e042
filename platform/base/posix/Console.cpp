#include "platform/base/Console.h"

#include <unistd.h>

namespace platform {

// A program's standard streams are its terminal's or wherever they were redirected.
void UseStartingConsole() {}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
