// What the tests need of the service manager that Wine's `sc` lacks (its pause, continue and
// interrogate send nothing, and it has no qc):
//   svcctl control <service> <code>   sends the code; prints "STATE <n> <NAME>" as reported back
//   svcctl qc <service>               prints the stored configuration, one "FIELD : value" a line
//   svcctl query <service>            prints the last status report, likewise (Wine's `sc query`
//                                     leaves out the accepted controls)
//   svcctl message <code>             prints the system's text for an error code (Wine's own
//                                     texts differ from Windows')
//   svcctl starttype <service> <n>    sets the start type (2 automatic, 3 on demand, 4 disabled),
//                                     as an administrator does (Wine's `sc config` fails)
// Exits 0 on success; else prints the failed call with its error code and exits 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/OSError.h"
#include "platform/base/win32/HandleOwners.h"

namespace {

using ScHandle = platform::win32::UniqueServiceHandle;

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

int Control(SC_HANDLE service, DWORD code) {
  SERVICE_STATUS status{};
  if (!ControlService(service, code, &status)) return Fail("ControlService");
  std::printf("STATE %lu %s\n", status.dwCurrentState, StateName(status.dwCurrentState));
  return 0;
}

int QueryStatus(SC_HANDLE service) {
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(service, &status)) return Fail("QueryServiceStatus");
  std::printf("TYPE : %lu\n", status.dwServiceType);
  std::printf("STATE : %lu\n", status.dwCurrentState);
  std::printf("CONTROLS_ACCEPTED : %lu\n", status.dwControlsAccepted);
  std::printf("WIN32_EXIT_CODE : %lu\n", status.dwWin32ExitCode);
  std::printf("SERVICE_EXIT_CODE : %lu\n", status.dwServiceSpecificExitCode);
  std::printf("WAIT_HINT : %lu\n", status.dwWaitHint);
  return 0;
}

int QueryConfig(SC_HANDLE service) {
  DWORD needed = 0;
  QueryServiceConfigA(service, nullptr, 0, &needed);
  std::vector<char> buffer(needed);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
  if (!QueryServiceConfigA(service, config, needed, &needed)) return Fail("QueryServiceConfigA");
  auto text = [](const char* value) { return value != nullptr ? value : ""; };
  // Dependencies are a list of names, each ended by a zero, the list by an empty name.
  std::string dependencies;
  for (const char* name = config->lpDependencies; name != nullptr && *name != 0;
       name += std::strlen(name) + 1) {
    dependencies += std::string(dependencies.empty() ? "" : ",") + name;
  }
  std::printf("TYPE : %lu\n", config->dwServiceType);
  std::printf("START_TYPE : %lu\n", config->dwStartType);
  std::printf("ERROR_CONTROL : %lu\n", config->dwErrorControl);
  std::printf("BINARY_PATH_NAME : %s\n", text(config->lpBinaryPathName));
  std::printf("LOAD_ORDER_GROUP : %s\n", text(config->lpLoadOrderGroup));
  std::printf("TAG : %lu\n", config->dwTagId);
  std::printf("DISPLAY_NAME : %s\n", text(config->lpDisplayName));
  std::printf("DEPENDENCIES : %s\n", dependencies.c_str());
  std::printf("SERVICE_START_NAME : %s\n", text(config->lpServiceStartName));
  return 0;
}

}  // namespace

int Message(DWORD code) {
  std::printf("%s\n", platform::SystemErrorText(static_cast<int>(code)).c_str());
  return 0;
}

int StartType(SC_HANDLE service, DWORD type) {
  if (!ChangeServiceConfigA(service, SERVICE_NO_CHANGE, type, SERVICE_NO_CHANGE, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr)) {
    return Fail("ChangeServiceConfigA");
  }
  return 0;
}

int main(int argc, char** argv) {
  std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "message" && argc == 3) return Message(std::strtoul(argv[2], nullptr, 10));
  if (!(((verb == "control" || verb == "starttype") && argc == 4) ||
        ((verb == "qc" || verb == "query") && argc == 3))) {
    std::printf(
        "usage: svcctl control <service> <code> | svcctl qc|query <service> | svcctl message "
        "<code> | svcctl starttype <service> <n>\n");
    return 2;
  }
  ScHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager) return Fail("OpenSCManagerA");
  ScHandle service(OpenServiceA(manager.Get(), argv[2],
                                SERVICE_STOP | SERVICE_PAUSE_CONTINUE | SERVICE_INTERROGATE |
                                    SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG |
                                    SERVICE_USER_DEFINED_CONTROL | SERVICE_CHANGE_CONFIG));
  if (!service) return Fail("OpenServiceA");
  if (verb == "qc") return QueryConfig(service.Get());
  if (verb == "query") return QueryStatus(service.Get());
  if (verb == "starttype") return StartType(service.Get(), std::strtoul(argv[3], nullptr, 10));
  return Control(service.Get(), std::strtoul(argv[3], nullptr, 10));
}
