// Sends one control code to a service and prints the state it reports back:
//   svcctl <service> <code>     prints "STATE <n> <NAME>", exits 0 on success, else prints the
//                               error and exits 1.
// Wine's own `sc pause`, `sc continue` and `sc interrogate` send nothing, so the tests use this.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct ScCloser {
  void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using ScHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ScCloser>;

const char* StateName(DWORD state) {
  switch (state) {
    case SERVICE_STOPPED:
      return "STOPPED";
    case SERVICE_START_PENDING:
      return "START_PENDING";
    case SERVICE_STOP_PENDING:
      return "STOP_PENDING";
    case SERVICE_RUNNING:
      return "RUNNING";
    case SERVICE_CONTINUE_PENDING:
      return "CONTINUE_PENDING";
    case SERVICE_PAUSE_PENDING:
      return "PAUSE_PENDING";
    case SERVICE_PAUSED:
      return "PAUSED";
    default:
      return "UNKNOWN";
  }
}

int Fail(const char* call) {
  std::printf("%s failed: %lu\n", call, GetLastError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: svcctl <service> <control code>\n");
    return 2;
  }
  DWORD code = std::strtoul(argv[2], nullptr, 10);
  ScHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager) return Fail("OpenSCManagerA");
  ScHandle service(OpenServiceA(manager.get(), argv[1],
                                SERVICE_STOP | SERVICE_PAUSE_CONTINUE | SERVICE_INTERROGATE |
                                    SERVICE_QUERY_STATUS | SERVICE_USER_DEFINED_CONTROL));
  if (!service) return Fail("OpenServiceA");
  SERVICE_STATUS status{};
  if (!ControlService(service.get(), code, &status)) return Fail("ControlService");
  std::printf("STATE %lu %s\n", status.dwCurrentState, StateName(status.dwCurrentState));
  return 0;
}
