#pragma once
// The verbs of Files.h on a name in a folder held open, for what must not walk a path again.
#include <string>

#include "platform/files/Files.h"

namespace platform::posix {

// CreateOwnFile for name in folder (a descriptor, or AT_FDCWD for a path).
File CreateOwnFileAt(int folder, const std::string& name);

}  // namespace platform::posix
