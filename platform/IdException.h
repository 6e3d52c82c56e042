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

class EIdInvalidSocket : public EIdException {
 public:
  EIdInvalidSocket() : EIdException("Cannot allocate socket.") {}
  const char* ClassName() const noexcept override { return "EIdInvalidSocket"; }
};

QP_DECLARE_EXCEPTION(EIdSocketHandleError, EIdException);

class EIdPackageSizeTooBig : public EIdSocketHandleError {
 public:
  EIdPackageSizeTooBig() : EIdSocketHandleError("Package Size Too Big.") {}
  const char* ClassName() const noexcept override { return "EIdPackageSizeTooBig"; }
};

class EIdNotAllBytesSent : public EIdSocketHandleError {
 public:
  EIdNotAllBytesSent() : EIdSocketHandleError("Not all bytes sent.") {}
  const char* ClassName() const noexcept override { return "EIdNotAllBytesSent"; }
};

QP_DECLARE_EXCEPTION(EIdSilentException, EIdException);

class EIdConnClosedGracefully : public EIdSilentException {
 public:
  EIdConnClosedGracefully() : EIdSilentException("Connection Closed Gracefully.") {}
  const char* ClassName() const noexcept override { return "EIdConnClosedGracefully"; }
};

// The socket library could not be loaded; the message names the library.
class EIdStackCanNotLoadWinsock : public EIdException {
 public:
  explicit EIdStackCanNotLoadWinsock(const std::string& library)
      : EIdException(library + " could not be loaded.") {}
  const char* ClassName() const noexcept override { return "EIdStackCanNotLoadWinsock"; }
};
