#include "platform/net/win32/Winsock2.h"

#include <windows.h>
#include <cstring>
#include <memory>
#include "platform/base/win32/HandleOwners.h"

namespace platform::win32 {

namespace {
constexpr const char* kLibrary = "ws2_32.dll";
constexpr int kAfInet6 = 23;
constexpr int kLevelIpv6 = 41;
constexpr int kIpv6UnicastHops = 4;
constexpr int kAiNumericHost = 4;
constexpr int kWSAEAFNOSUPPORT = 10047;

// The layouts of Winsock 2's sockaddr_in6 and addrinfo.
struct SockAddr6 {
  std::uint16_t family;
  std::uint16_t port;  // network order
  std::uint32_t flowInfo;
  std::uint8_t address[16];
  std::uint32_t scopeId;
};
struct AddrInfo {
  int flags;
  int family;
  int socketType;
  int protocol;
  std::size_t addressLength;
  char* canonicalName;
  void* address;
  AddrInfo* next;
};
struct StartupData {
  char room[512];  // WSADATA, larger on 64 bits than on 32; unread
};

struct Winsock2 {
  UniqueModule library;
  int(WINAPI* WSAStartup)(WORD, StartupData*) = nullptr;
  int(WINAPI* WSACleanup)() = nullptr;
  void(WINAPI* WSASetLastError)(int) = nullptr;
  Socket2(WINAPI* socket)(int, int, int) = nullptr;
  int(WINAPI* setsockopt)(Socket2, int, int, const char*, int) = nullptr;
  int(WINAPI* sendto)(Socket2, const char*, int, int, const void*, int) = nullptr;
  int(WINAPI* recvfrom)(Socket2, char*, int, int, void*, int*) = nullptr;
  int(WINAPI* getaddrinfo)(const char*, const char*, const AddrInfo*, AddrInfo**) = nullptr;
  void(WINAPI* freeaddrinfo)(AddrInfo*) = nullptr;
};
std::unique_ptr<Winsock2> api;

template <typename Function>
bool Bind(HMODULE library, const char* name, Function& function) {
  FARPROC found = GetProcAddress(library, name);
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
  return found != nullptr;
}
}  // namespace

bool Winsock2Ready() {
  if (api) return true;
  auto loaded = std::make_unique<Winsock2>();
  loaded->library.Reset(LoadLibraryA(kLibrary));
  HMODULE lib = loaded->library.Get();
  bool bound = lib != nullptr && Bind(lib, "WSAStartup", loaded->WSAStartup) &&
               Bind(lib, "WSACleanup", loaded->WSACleanup) &&
               Bind(lib, "WSASetLastError", loaded->WSASetLastError) &&
               Bind(lib, "socket", loaded->socket) && Bind(lib, "setsockopt", loaded->setsockopt) &&
               Bind(lib, "sendto", loaded->sendto) && Bind(lib, "recvfrom", loaded->recvfrom) &&
               Bind(lib, "getaddrinfo", loaded->getaddrinfo) &&
               Bind(lib, "freeaddrinfo", loaded->freeaddrinfo);
  StartupData data{};
  if (!bound || loaded->WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    SetLastError(kWSAEAFNOSUPPORT);  // what WSAGetLastError reads on Windows and Wine
    return false;
  }
  // Pinned for the reason wsock32.dll is: Wine's socket library does not come back reloaded.
  HMODULE pinned = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, kLibrary, &pinned);
  api = std::move(loaded);
  return true;
}

void StopWinsock2() {
  if (!api) return;
  api->WSACleanup();
  api.reset();
}

bool LookupIPv6(const std::string& text, bool numericOnly, HostAddress& address) {
  if (!Winsock2Ready()) return false;
  AddrInfo hints{};
  hints.family = kAfInet6;
  if (numericOnly) hints.flags = kAiNumericHost;
  AddrInfo* found = nullptr;
  int result = api->getaddrinfo(text.c_str(), nullptr, &hints, &found);
  if (result != 0 || found == nullptr) {
    if (!numericOnly) api->WSASetLastError(result != 0 ? result : 11004);
    return false;
  }
  SockAddr6 in6;
  std::memcpy(&in6, found->address, sizeof in6);
  address = HostAddress::Of(IPv6Address{}, in6.scopeId);
  std::memcpy(address.v6Bytes.data(), in6.address, address.v6Bytes.size());
  api->freeaddrinfo(found);
  return true;
}

Socket2 OpenSocket6(std::int32_t type, std::int32_t protocol) {
  if (!Winsock2Ready()) return static_cast<Socket2>(-1);
  return api->socket(kAfInet6, type, protocol);
}

int SetHopLimit(Socket2 s, std::int32_t hops) {
  return api->setsockopt(s, kLevelIpv6, kIpv6UnicastHops, reinterpret_cast<const char*>(&hops),
                         sizeof hops);
}

int SendTo6(Socket2 s, const HostAddress& address, std::int32_t port, const void* buffer,
            std::int32_t size) {
  SockAddr6 to{};
  to.family = kAfInet6;
  to.port = static_cast<std::uint16_t>((port & 0xFF) << 8 | (port >> 8 & 0xFF));
  std::memcpy(to.address, address.v6Bytes.data(), sizeof to.address);
  to.scopeId = address.zone;
  return api->sendto(s, static_cast<const char*>(buffer), size, 0, &to, sizeof to);
}

int RecvFrom6(Socket2 s, std::uint8_t* buffer, std::int32_t count, IPv6Address& source) {
  SockAddr6 from{};
  int length = sizeof from;
  int n = api->recvfrom(s, reinterpret_cast<char*>(buffer), count, 0, &from, &length);
  std::memcpy(source.data(), from.address, source.size());
  return n;
}

}  // namespace platform::win32
