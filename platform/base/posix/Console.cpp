#include "platform/base/Console.h"

namespace platform {

// A program's standard streams are its terminal's or wherever they were redirected.
void UseStartingConsole() {}

}  // namespace platform
