// The socket stack over Winsock 1.1, loaded from wsock32.dll when the first component starts.
#include <winsock.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include "platform/base/win32/HandleOwners.h"
#include "platform/net/SocketStack.h"
#include "platform/net/WinsockErrors.h"
#include "platform/net/common/SocketAddress.h"
#include "platform/net/common/SocketStackDetail.h"

namespace platform {

namespace {
constexpr const char* kWinsockLibrary = "wsock32.dll";

struct Winsock {
  win32::UniqueModule library;
  int(WINAPI* WSAStartup)(WORD, LPWSADATA) = nullptr;
  int(WINAPI* WSACleanup)() = nullptr;
  int(WINAPI* WSAGetLastError)() = nullptr;
  // The one pointer that may stay null in a started stack; test it before calling.
  int(WINAPI* WSACancelBlockingCall)() = nullptr;
  SOCKET(WINAPI* socket)(int, int, int) = nullptr;
  int(WINAPI* setsockopt)(SOCKET, int, int, const char*, int) = nullptr;
  int(WINAPI* sendto)(SOCKET, const char*, int, int, const sockaddr*, int) = nullptr;
  int(WINAPI* select)(int, fd_set*, fd_set*, fd_set*, const timeval*) = nullptr;
  int(WINAPI* recv)(SOCKET, char*, int, int) = nullptr;
  int(WINAPI* closesocket)(SOCKET) = nullptr;
  hostent*(WINAPI* gethostbyname)(const char*) = nullptr;
};

// The process-wide stack object, alive between the first and the last component.
std::unique_ptr<Winsock> winsock;

// Function is deduced from the pointer field passed in, so the field's declaration fixes the
// signature. The field is overwritten even when the export is missing, with null.
template <typename Function>
bool Bind(HMODULE library, const char* name, Function& function) {
  FARPROC found = GetProcAddress(library, name);
  // Through void(*)() so that the compiler accepts the change of signature.
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
  return found != nullptr;
}

// Gate for calls that need a running stack: before StartStack or after StopStack it throws instead
// of dereferencing null.
Winsock& Api() {
  if (!winsock) throw EStackCanNotLoadWinsock(kWinsockLibrary);
  return *winsock;
}

SOCKET AsSocket(NativeSocket handle) { return static_cast<SOCKET>(handle); }
}  // namespace

namespace detail {

void StartStack() {
  auto api = std::make_unique<Winsock>();
  api->library.Reset(LoadLibraryA(kWinsockLibrary));
  if (!api->library) throw EStackCanNotLoadWinsock(kWinsockLibrary);
  HMODULE lib = api->library.Get();
  // Pinned: Wine's socket library does not work again once unloaded and reloaded in a process,
  // so freeing it at the stop only drops our reference.
  HMODULE pinned = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, kWinsockLibrary, &pinned);
  bool bound =
      Bind(lib, "WSAStartup", api->WSAStartup) && Bind(lib, "WSACleanup", api->WSACleanup) &&
      Bind(lib, "WSAGetLastError", api->WSAGetLastError) && Bind(lib, "socket", api->socket) &&
      Bind(lib, "setsockopt", api->setsockopt) && Bind(lib, "sendto", api->sendto) &&
      Bind(lib, "select", api->select) && Bind(lib, "recv", api->recv) &&
      Bind(lib, "closesocket", api->closesocket) && Bind(lib, "gethostbyname", api->gethostbyname);
  Bind(lib, "WSACancelBlockingCall", api->WSACancelBlockingCall);  // gone from later versions
  if (!bound) throw EStackCanNotLoadWinsock(kWinsockLibrary);
  WSADATA data{};
  int result = api->WSAStartup(MAKEWORD(1, 1), &data);
  if (result != 0) throw ESocketError(result);
  winsock = std::move(api);
}

void StopStack() {
  if (!winsock) return;
  if (winsock->WSACancelBlockingCall != nullptr) winsock->WSACancelBlockingCall();
  winsock->WSACleanup();
  winsock.reset();  // drops the library
}

// Takes only the first address. False leaves address untouched, while a stack that is not started
// throws instead.
bool LookupHost(const std::string& name, IPv4Address& address) {
  hostent* found = Api().gethostbyname(name.c_str());
  if (found == nullptr) return false;
  if (found->h_addrtype != AF_INET || found->h_addr_list[0] == nullptr) return false;
  // The hostent belongs to Winsock and a later lookup may overwrite it, so the bytes are copied
  // out at once.
  std::memcpy(address.data(), found->h_addr_list[0], address.size());
  return true;
}

// IPv6 is not spoken here yet: an IPv6 text is a name that Winsock 1.1 does not resolve.
bool ParseIPv6(const std::string&, HostAddress&) { return false; }
bool LookupHost6(const std::string&, HostAddress&) { return false; }

}  // namespace detail

// Gives 0 rather than throwing when the stack is not running, so it can be asked at any time.
std::int32_t LastSocketError() { return winsock ? winsock->WSAGetLastError() : 0; }

std::string IcmpPrivilegeAdvice(const std::string&) {
  return "run it as the service (LocalSystem) or as an administrator";
}

// Winsock's raw sockets need nothing beside the handle.
struct TSocketHandle::Native {};

TSocketHandle::TSocketHandle() = default;
TSocketHandle::~TSocketHandle() { CloseSocket(); }

std::optional<std::uint16_t> TSocketHandle::StandInPort() const { return std::nullopt; }

void TSocketHandle::Allocate(std::int32_t type, std::int32_t protocol, bool v6) {
  CloseSocket();
  if (v6) throw EInvalidSocket();
  SOCKET s = Api().socket(AF_INET, type, protocol);
  if (s == INVALID_SOCKET) throw EInvalidSocket();
  handle_ = static_cast<NativeSocket>(s);
}

void TSocketHandle::SetSockOpt(std::int32_t level, std::int32_t option, std::int32_t value) {
  CheckForSocketError(Api().setsockopt(AsSocket(handle_), level, option,
                                       reinterpret_cast<const char*>(&value), sizeof value));
}

void TSocketHandle::SendTo(const IPv4Address& address, std::int32_t port, const void* buffer,
                           std::int32_t size, SocketClock::time_point* startedAt) {
  const auto destination = detail::SocketAddress(address, port);
  if (startedAt != nullptr) *startedAt = SocketClock::now();
  int sent = Api().sendto(AsSocket(handle_), static_cast<const char*>(buffer), size, 0,
                          reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
  if (sent == -1) {
    if (LastSocketError() == kWSAEMSGSIZE) throw EPackageSizeTooBig();
    CheckForSocketError(-1);
  }
  if (sent != size) throw ENotAllBytesSent();
}

void TSocketHandle::SendTo(const HostAddress& address, std::int32_t port, const void* buffer,
                           std::int32_t size, SocketClock::time_point* startedAt) {
  if (address.v6) throw EInvalidSocket();
  SendTo(address.v4, port, buffer, size, startedAt);
}

bool TSocketHandle::Readable(std::int32_t milliseconds) {
  if (!HandleAllocated()) throw EConnClosedGracefully();
  fd_set readSet{};
  readSet.fd_count = 1;
  readSet.fd_array[0] = AsSocket(handle_);
  timeval limit{};
  limit.tv_sec = milliseconds / 1000;
  limit.tv_usec = (milliseconds % 1000) * 1000;
  bool readable =
      Api().select(0, &readSet, nullptr, nullptr, milliseconds == -2 ? nullptr : &limit) == 1;
  // Winsock 1.1 stamps no arrivals: the moment the wait sees one is the closest there is.
  if (readable) readableAt_ = SocketClock::now();
  return readable;
}

std::int32_t TSocketHandle::Recv(void* buffer, std::int32_t count) {
  readableAt_ = {};
  return Api().recv(AsSocket(handle_), static_cast<char*>(buffer), count, 0);
}

std::int32_t TSocketHandle::RecvStamped(void* buffer, std::int32_t count,
                                        SocketClock::time_point& arrival) {
  arrival = readableAt_ != SocketClock::time_point{} ? readableAt_ : SocketClock::now();
  readableAt_ = {};
  return Recv(buffer, count);
}

void TSocketHandle::CloseSocket() {
  if (!HandleAllocated()) return;
  SOCKET s = AsSocket(handle_);
  // Forgotten before the close, so a repeated call finds no socket to close twice.
  handle_ = kInvalidNativeSocket;
  // Tested directly instead of through Api(), because the destructor comes this way and must not
  // throw. Once the stack has stopped, the handle is simply dropped.
  if (!winsock) return;
  winsock->closesocket(s);  // never connected, so there is nothing to shut down
}

}  // namespace platform
