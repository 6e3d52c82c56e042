/*
 * Maps errno values through the shared table, and resolver results through a switch that turns to
 * the same table for EAI_SYSTEM.
 */
#include "platform/net/posix/ErrnoToWinsock.h"

#include <netdb.h>
#include <cerrno>
#include "platform/net/WinsockErrors.h"

namespace platform::posix {

namespace {
// The POSIX errors that stand for one Winsock error; an unused place is 0, which no error is.
struct ErrnoEntry {
  int errors[2];
  std::int32_t code;
};

#define QP_ERRNO_ENTRY(name, code, text, ...) {{__VA_ARGS__}, code},
constexpr ErrnoEntry kErrnoEntries[] = {QP_WINSOCK_ERRORS(QP_ERRNO_ENTRY)};
#undef QP_ERRNO_ENTRY
}  // namespace

std::int32_t WinsockFromErrno(int error) {
  // The zero test keeps 0 from matching the first row's unused place and coming back as 10004.
  for (const ErrnoEntry& entry : kErrnoEntries)
    for (int e : entry.errors)
      if (e == error && e != 0) return entry.code;
  return error;
}

std::int32_t WinsockFromResolver(int result, int error) {
  switch (result) {
    case EAI_NONAME:
      return kWSAHOST_NOT_FOUND;
    case EAI_AGAIN:
      return kWSATRY_AGAIN;
    case EAI_FAIL:
      return kWSANO_RECOVERY;
#ifdef EAI_NODATA
    case EAI_NODATA:
      return kWSANO_DATA;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
      return kWSANO_DATA;
#endif
    case EAI_MEMORY:
      return kWSAENOBUFS;
    // Only here does errno hold the cause, so the caller must read it straight after getaddrinfo.
    case EAI_SYSTEM:
      return WinsockFromErrno(error);
    default:
      return kWSANO_RECOVERY;
  }
}

}  // namespace platform::posix
