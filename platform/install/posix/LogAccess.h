#pragma once
// Whether the service, as its unit runs it, will be able to keep its log.
#include <string>

namespace platform::posix {

// The unit runs the service as root with no capability but, where needed, the raw socket's:
// without the right to override file permissions it can write only where root's own
// permissions allow. Checks, with those capabilities, that the log's folder takes new files and
// renames and that an existing log can be read and written; an EOSError that says what to do
// when not.
void CheckLogAccessAsUnit(const std::string& logPath, bool rawSocket);

}  // namespace platform::posix
