/*
 * Builds the message for a failed system call and throws it as an EOSError together with its code.
 */
#include "platform/base/OSError.h"

#include <string>

namespace platform {

std::string OSErrorMessage(int code) {
  if (code == 0) return "A call to an OS function failed";
  return "System Error.  Code: " + std::to_string(code) + ".\r\n" + SystemErrorText(code);
}

void RaiseLastOSError(int code) { throw EOSError(OSErrorMessage(code), code); }

}  // namespace platform
