#pragma once
// Failures of the socket layer, with the fixed messages that callers and operators see.
#include <cstdint>
#include <string>
#include "platform/base/Exception.h"

QP_DECLARE_EXCEPTION(ENetException, Exception);

// A failed socket call: "Socket Error # <code>" CR LF and the one-line text for the code.
class ESocketError : public ENetException {
 public:
  explicit ESocketError(std::int32_t code);
  const char* ClassName() const noexcept override { return "ESocketError"; }
  std::int32_t SocketErrorCode;
};

// An exception whose message never changes.
#define QP_DECLARE_FIXED_EXCEPTION(Name, Base, Text)                  \
  class Name : public Base {                                          \
   public:                                                            \
    Name() : Base(Text) {}                                            \
    const char* ClassName() const noexcept override { return #Name; } \
  }

QP_DECLARE_FIXED_EXCEPTION(EInvalidSocket, ENetException, "Cannot allocate socket.");

QP_DECLARE_EXCEPTION(ESocketHandleError, ENetException);
QP_DECLARE_FIXED_EXCEPTION(EPackageSizeTooBig, ESocketHandleError, "Package Size Too Big.");
QP_DECLARE_FIXED_EXCEPTION(ENotAllBytesSent, ESocketHandleError, "Not all bytes sent.");

QP_DECLARE_EXCEPTION(ESilentException, ENetException);
QP_DECLARE_FIXED_EXCEPTION(EConnClosedGracefully, ESilentException,
                           "Connection Closed Gracefully.");

// The socket library could not be loaded; the message names the library.
class EStackCanNotLoadWinsock : public ENetException {
 public:
  explicit EStackCanNotLoadWinsock(const std::string& library)
      : ENetException(library + " could not be loaded.") {}
  const char* ClassName() const noexcept override { return "EStackCanNotLoadWinsock"; }
};
