#pragma once
// Failures of operating-system calls, with the system's own text for the code.
#include <string>
#include "platform/base/Exception.h"

class EOSError : public Exception {
 public:
  EOSError(std::string message, int code) : Exception(std::move(message)), ErrorCode(code) {}
  const char* ClassName() const noexcept override { return "EOSError"; }
  int ErrorCode;
};

namespace platform {

// The calling thread's last system error (GetLastError / errno).
int LastSystemError();

// The system's one-line text for an error code (FormatMessageA / strerror), without line end.
std::string SystemErrorText(int code);

// "System Error.  Code: %d." CR LF and the system's text, or "A call to an OS function failed"
// when the system reported no code.
std::string OSErrorMessage(int code);

[[noreturn]] void RaiseLastOSError(int code);
[[noreturn]] inline void RaiseLastOSError() { RaiseLastOSError(LastSystemError()); }

}  // namespace platform
