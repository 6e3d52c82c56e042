#pragma once
// What each platform supplies to the portable service host (host/ServiceHost.h): the
// process preparation, the control dispatcher, control-handler registration, status reports and
// the service manager for installing. Windows: the SCM (platform/service/win32/). Linux: the
// process is the service, signals are the control codes, systemd hears the states
// (platform/service/posix/). The functions that report system errors return the error code (0 =
// success); the portable host turns it into the event-log text.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/service/ServiceStatus.h"

namespace platform {

// Main thread, before any other thread starts. Windows: makes the main thread's message queue
// (so that QuitMessageLoop can be posted before the loop runs). Linux: blocks SIGTERM, SIGINT,
// SIGUSR1, SIGUSR2, SIGHUP, SIGPWR and the dispatcher's wake-up signal in the calling thread,
// so every later thread inherits the mask.
void PrepareHostProcess();

// Runs the control dispatcher on the calling thread (the dispatcher thread) for the one service
// named serviceName and returns when that service has stopped. serviceEntry is the service's
// entry (TService::Main); the platform calls it on a thread of its own (the service entry
// thread). Returns 0, or the system's error code when the dispatcher failed (Windows:
// StartServiceCtrlDispatcherA refused, e.g. not started by the SCM; the code may be 0 under
// Wine, so the host also takes the failure flag). Linux: never fails; starts the entry thread,
// waits for signals with sigwaitinfo (SIGTERM/SIGINT 1, SIGUSR1 2, SIGUSR2 3, SIGHUP 4, SIGPWR 5)
// and hands each code to the registered controller until the entry thread has ended.
struct DispatcherResult {
  bool failed = false;
  int error = 0;
};
DispatcherResult RunServiceDispatcher(const std::string& serviceName,
                                      const std::function<void()>& serviceEntry);

// Service entry thread: registers the controller under the service name (RegisterServiceCtrl-
// HandlerA through a WINAPI trampoline; Linux: remembered for the dispatcher). The platform
// keeps a copy and calls it on the dispatcher's thread, never with an exception passing out. On
// success handle receives what ReportServiceStatus needs. Returns 0 or the system's error code.
int RegisterServiceController(const std::string& serviceName, ServiceController controller,
                              std::uintptr_t& handle);

// Any host thread: one status report (SetServiceStatus; Linux: sd_notify with READY=1 when
// running, STOPPING=1 when stop pending, and STATUS=<state> always, nothing when NOTIFY_SOCKET
// is unset). Returns 0 or the system's error code.
int ReportServiceStatus(std::uintptr_t handle, const ServiceStatus& status);

// The registration of the one service, for installing.
struct ServiceRegistration {
  std::string name;            // "QUELT_PingSrv"
  std::string displayName;     // "Quelter Ping"
  std::string executablePath;  // full path; each platform quotes it its own way
  std::uint32_t serviceType;   // SERVICE_WIN32_OWN_PROCESS
  std::uint32_t startType;     // SERVICE_AUTO_START
  std::uint32_t errorControl;  // SERVICE_ERROR_NORMAL
  // The names its entries come under (Windows registers them).
  std::vector<std::string> eventSources;
  // Folders beside the executable's own that the service writes (the metrics file's); Linux:
  // the unit lets it write them.
  std::vector<std::string> writableFolders = {};
  // Files in the executable's folder that the service must not change (the programs beside it);
  // Linux: the unit makes them read-only to it.
  std::vector<std::string> readOnlyFiles = {};
};

// The local service manager, opened for installing and uninstalling. Windows: OpenSCManagerA
// with SC_MANAGER_ALL_ACCESS, CreateServiceA / OpenServiceA + DeleteService, every handle
// closed also after a failure; the service's recovery (a restart a minute after each failure)
// and its event sources are set after the service, the sources removed after it, and an install
// that cannot set either deletes the service again. Linux: the systemd unit folder
// (QUELT_UNIT_DIR, default /etc/systemd/system) and the unit <name>.service.
class ServiceManager {
 public:
  ServiceManager();  // EOSError when the manager cannot be opened (folder not writable)
  ~ServiceManager();
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;

  void Install(const ServiceRegistration& registration);  // EOSError ("already exists", ...)
  // EOSError (missing service, ...); the sources are those the install registered.
  void Uninstall(const std::string& serviceName, const std::vector<std::string>& eventSources);

 private:
  std::uintptr_t handle_ = 0;  // SC_HANDLE or the unit folder's descriptor
};

}  // namespace platform
