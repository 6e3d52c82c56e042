#pragma once
// Socket error numbers as Winsock counts them. Both targets report errors in this numbering, so
// that a message reads the same on Windows and on Linux.
#include <cstdint>
#include <string>

// The Winsock errors that have a one-line text, each with the POSIX errors that stand for it on
// Linux: the one table behind the names below, the texts of the messages and the Linux mapping.
// A row is ROW(name, code, text, POSIX errors...); the POSIX names are only read on POSIX.
#define QP_WINSOCK_ERRORS(ROW)                                                                  \
  ROW(WSAEINTR, 10004, "Interrupted system call.", EINTR)                                       \
  ROW(WSAEBADF, 10009, "Bad file number.", EBADF)                                               \
  ROW(WSAEACCES, 10013, "Access denied.", EACCES, EPERM)                                        \
  ROW(WSAEFAULT, 10014, "Bad address.", EFAULT)                                                 \
  ROW(WSAEINVAL, 10022, "Invalid argument.", EINVAL)                                            \
  ROW(WSAEMFILE, 10024, "Too many open files.", EMFILE, ENFILE)                                 \
  ROW(WSAEWOULDBLOCK, 10035, "Operation would block.", EWOULDBLOCK)                             \
  ROW(WSAEINPROGRESS, 10036, "Operation now in progress.", EINPROGRESS)                         \
  ROW(WSAEALREADY, 10037, "Operation already in progress.", EALREADY)                           \
  ROW(WSAENOTSOCK, 10038, "Socket operation on non-socket.", ENOTSOCK)                          \
  ROW(WSAEDESTADDRREQ, 10039, "Destination address required.", EDESTADDRREQ)                    \
  ROW(WSAEMSGSIZE, 10040, "Message too long.", EMSGSIZE)                                        \
  ROW(WSAEPROTOTYPE, 10041, "Protocol wrong type for socket.", EPROTOTYPE)                      \
  ROW(WSAENOPROTOOPT, 10042, "Bad protocol option.", ENOPROTOOPT)                               \
  ROW(WSAEPROTONOSUPPORT, 10043, "Protocol not supported.", EPROTONOSUPPORT)                    \
  ROW(WSAESOCKTNOSUPPORT, 10044, "Socket type not supported.", ESOCKTNOSUPPORT)                 \
  ROW(WSAEOPNOTSUPP, 10045, "Operation not supported on socket.", EOPNOTSUPP)                   \
  ROW(WSAEPFNOSUPPORT, 10046, "Protocol family not supported.", EPFNOSUPPORT)                   \
  ROW(WSAEAFNOSUPPORT, 10047, "Address family not supported by protocol family.", EAFNOSUPPORT) \
  ROW(WSAEADDRINUSE, 10048, "Address already in use.", EADDRINUSE)                              \
  ROW(WSAEADDRNOTAVAIL, 10049, "Cannot assign requested address.", EADDRNOTAVAIL)               \
  ROW(WSAENETDOWN, 10050, "Network is down.", ENETDOWN)                                         \
  ROW(WSAENETUNREACH, 10051, "Network is unreachable.", ENETUNREACH)                            \
  ROW(WSAENETRESET, 10052, "Net dropped connection or reset.", ENETRESET)                       \
  ROW(WSAECONNABORTED, 10053, "Software caused connection abort.", ECONNABORTED)                \
  ROW(WSAECONNRESET, 10054, "Connection reset by peer.", ECONNRESET)                            \
  ROW(WSAENOBUFS, 10055, "No buffer space available.", ENOBUFS, ENOMEM)                         \
  ROW(WSAEISCONN, 10056, "Socket is already connected.", EISCONN)                               \
  ROW(WSAENOTCONN, 10057, "Socket is not connected.", ENOTCONN)                                 \
  ROW(WSAESHUTDOWN, 10058, "Cannot send or receive after socket is closed.", ESHUTDOWN)         \
  ROW(WSAETOOMANYREFS, 10059, "Too many references, cannot splice.", ETOOMANYREFS)              \
  ROW(WSAETIMEDOUT, 10060, "Connection timed out.", ETIMEDOUT)                                  \
  ROW(WSAECONNREFUSED, 10061, "Connection refused.", ECONNREFUSED)                              \
  ROW(WSAELOOP, 10062, "Too many levels of symbolic links.", ELOOP)                             \
  ROW(WSAENAMETOOLONG, 10063, "File name too long.", ENAMETOOLONG)                              \
  ROW(WSAEHOSTDOWN, 10064, "Host is down.", EHOSTDOWN)                                          \
  ROW(WSAEHOSTUNREACH, 10065, "No route to host.", EHOSTUNREACH)                                \
  ROW(WSAENOTEMPTY, 10066, "Directory not empty.", ENOTEMPTY)

namespace platform {

#define QP_WINSOCK_NAME(name, code, ...) inline constexpr std::int32_t k##name = code;
QP_WINSOCK_ERRORS(QP_WINSOCK_NAME)
#undef QP_WINSOCK_NAME

// The resolver's errors, which have no text.
inline constexpr std::int32_t kWSAHOST_NOT_FOUND = 11001;
inline constexpr std::int32_t kWSATRY_AGAIN = 11002;
inline constexpr std::int32_t kWSANO_RECOVERY = 11003;
inline constexpr std::int32_t kWSANO_DATA = 11004;

// The one-line text for a code of the table, or "" for any other code.
std::string WinsockErrorText(std::int32_t code);

// The reason in words for a person, for any code: the resolver's errors too ("the name is not
// found"), the table's text without its capital and full stop otherwise, "error N" for a code
// the table lacks.
std::string SocketErrorWords(std::int32_t code);

}  // namespace platform
