#include "platform/service/ServicePlatform.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace platform {
namespace {

// The system calls the service's entry and its control handler without a context argument, so
// the one service of the process is reached through these two.
std::atomic<const std::function<void()>*> serviceEntry{nullptr};
std::mutex controllerLock;
ServiceController serviceController;

void WINAPI ServiceMainTrampoline(DWORD, LPSTR*) {
  const std::function<void()>* entry = serviceEntry.load();
  try {
    if (entry != nullptr) (*entry)();
  } catch (...) {
    // The host's entry reports its own failures; nothing may cross into the dispatcher.
  }
}

void WINAPI ControlHandlerTrampoline(DWORD code) {
  ServiceController controller;
  {
    std::lock_guard<std::mutex> guard(controllerLock);
    controller = serviceController;
  }
  try {
    if (controller) controller(code);
  } catch (...) {
    // A control handler must return at once and must not throw into the system.
  }
}

// A logoff sends CTRL_LOGOFF_EVENT to a service process; the service lives on.
BOOL WINAPI ConsoleControl(DWORD event) { return event == CTRL_LOGOFF_EVENT ? TRUE : FALSE; }

}  // namespace

void PrepareHostProcess() { SetConsoleCtrlHandler(ConsoleControl, TRUE); }

DispatcherResult RunServiceDispatcher(const std::string& serviceName,
                                      const std::function<void()>& entry) {
  serviceEntry = &entry;
  std::string name = serviceName;
  SERVICE_TABLE_ENTRYA table[] = {{name.data(), ServiceMainTrampoline}, {nullptr, nullptr}};
  BOOL ok = StartServiceCtrlDispatcherA(table);
  int error = ok ? 0 : static_cast<int>(GetLastError());
  serviceEntry = nullptr;
  if (ok) return {};
  // The dispatcher fails with no code only where it was not started by the SCM (Wine does not
  // set one), which is what ERROR_FAILED_SERVICE_CONTROLLER_CONNECT says.
  if (error == 0) error = ERROR_FAILED_SERVICE_CONTROLLER_CONNECT;
  return {true, error};
}

int RegisterServiceController(const std::string& serviceName, ServiceController controller,
                              std::uintptr_t& handle) {
  {
    std::lock_guard<std::mutex> guard(controllerLock);
    serviceController = std::move(controller);
  }
  SERVICE_STATUS_HANDLE status =
      RegisterServiceCtrlHandlerA(serviceName.c_str(), ControlHandlerTrampoline);
  if (status == nullptr) return static_cast<int>(GetLastError());
  handle = reinterpret_cast<std::uintptr_t>(status);
  return 0;
}

int ReportServiceStatus(std::uintptr_t handle, const ServiceStatus& status) {
  SERVICE_STATUS report{};
  report.dwServiceType = status.serviceType;
  report.dwCurrentState = static_cast<DWORD>(status.currentState);
  report.dwControlsAccepted = status.controlsAccepted;
  report.dwWin32ExitCode = status.win32ExitCode;
  report.dwServiceSpecificExitCode = status.serviceSpecificExitCode;
  report.dwCheckPoint = status.checkPoint;
  report.dwWaitHint = status.waitHint;
  if (!SetServiceStatus(reinterpret_cast<SERVICE_STATUS_HANDLE>(handle), &report))
    return static_cast<int>(GetLastError());
  return 0;
}

void SetServiceActivity(const std::string&) {}

}  // namespace platform
