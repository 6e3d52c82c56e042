/*
 * Counts the users of the socket library, so that the first starts it and the last stops it, and
 * turns host names into addresses and failed calls into ESocketError.
 */
#include "platform/net/SocketStack.h"

#include "platform/net/WinsockErrors.h"
#include "platform/net/common/SocketStackDetail.h"
#include "platform/base/SameText.h"

ESocketError::ESocketError(std::int32_t code)
    : ENetException("Socket Error # " + std::to_string(code) + "\r\n" +
                    platform::WinsockErrorText(code)),
      SocketErrorCode(code) {}

namespace platform {

namespace {
// Components of the pack are made and freed on one thread, so a plain count serves.
int stackUsers = 0;

}  // namespace

SocketStackUse::SocketStackUse() {
  // Counted only after the start, so a start that throws leaves the count at zero.
  if (stackUsers == 0) detail::StartStack();
  ++stackUsers;
}

SocketStackUse::~SocketStackUse() {
  if (--stackUsers == 0) detail::StopStack();
}

IPv4Address ResolveHost(const std::string& host) {
  if (SameTextAscii(host, "LOCALHOST")) return {127, 0, 0, 1};
  IPv4Address address{};
  if (ParseIPv4(host, address)) return address;
  // A failed lookup has set the thread's error, which the check throws.
  if (!detail::LookupHost(host, address)) CheckForSocketError(-1);
  return address;
}

void CheckForSocketError(std::int32_t result) {
  if (result == -1) throw ESocketError(LastSocketError());
}

}  // namespace platform
