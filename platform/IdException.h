#pragma once
// Failures of the socket layer, with the fixed messages that callers and operators see.
#include <cstdint>
#include <string>
#include "platform/Exception.h"

QP_DECLARE_EXCEPTION(EIdException, Exception);

// A failed socket call: "Socket Error # <code>" CR LF and the one-line text for the code.
class EIdSocketError : public EIdException {
 public:
  explicit EIdSocketError(std::int32_t code);
  const char* ClassName() const noexcept override { return "EIdSocketError"; }
  std::int32_t SocketErrorCode;
};

// An exception whose message never changes.
#define QP_DECLARE_FIXED_EXCEPTION(Name, Base, Text)                  \
  class Name : public Base {                                          \
   public:                                                            \
    Name() : Base(Text) {}                                            \
    const char* ClassName() const noexcept override { return #Name; } \
  }

QP_DECLARE_FIXED_EXCEPTION(EIdInvalidSocket, EIdException, "Cannot allocate socket.");

QP_DECLARE_EXCEPTION(EIdSocketHandleError, EIdException);
QP_DECLARE_FIXED_EXCEPTION(EIdPackageSizeTooBig, EIdSocketHandleError, "Package Size Too Big.");
QP_DECLARE_FIXED_EXCEPTION(EIdNotAllBytesSent, EIdSocketHandleError, "Not all bytes sent.");

QP_DECLARE_EXCEPTION(EIdSilentException, EIdException);
QP_DECLARE_FIXED_EXCEPTION(EIdConnClosedGracefully, EIdSilentException,
                           "Connection Closed Gracefully.");

// The socket library could not be loaded; the message names the library.
class EIdStackCanNotLoadWinsock : public EIdException {
 public:
  explicit EIdStackCanNotLoadWinsock(const std::string& library)
      : EIdException(library + " could not be loaded.") {}
  const char* ClassName() const noexcept override { return "EIdStackCanNotLoadWinsock"; }
};
