#pragma once
// The one place where POSIX errors become Winsock numbers.
#include <cstdint>

namespace platform::posix {

// An errno value as its Winsock counterpart; an errno without one is passed on unchanged.
std::int32_t WinsockFromErrno(int error);

// A getaddrinfo result (EAI_*) as the Winsock resolver error; EAI_SYSTEM uses errno.
std::int32_t WinsockFromResolver(int result, int error);

}  // namespace platform::posix
