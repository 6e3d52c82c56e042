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

HostAddress ResolveHost(const std::string& host, AddressFamily family) {
  HostAddress address;
  if (SameTextAscii(host, "LOCALHOST") && family == AddressFamily::V6) {
    address.v6 = true;
    address.v6Bytes[15] = 1;
    return address;
  }
  if (IsIP(host) || SameTextAscii(host, "LOCALHOST")) return HostAddress::Of(ResolveHost(host));
  if (detail::ParseIPv6(host, address)) return address;
  if (family == AddressFamily::V6) {
    if (!detail::LookupHost6(host, address)) CheckForSocketError(-1);
    return address;
  }
  if (family == AddressFamily::V4) return HostAddress::Of(ResolveHost(host));
  if (detail::LookupHost(host, address.v4)) return address;
  // Any: a name without an IPv4 address may still have an IPv6 one; when it has neither, the
  // error is the IPv4 lookup's, as for a name asked in IPv4 alone.
  std::int32_t v4Error = LastSocketError();
  if (detail::LookupHost6(host, address)) return address;
  throw ESocketError(v4Error);
}

void CheckForSocketError(std::int32_t result) {
  if (result == -1) throw ESocketError(LastSocketError());
}

}  // namespace platform
