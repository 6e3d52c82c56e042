#pragma once
// What each platform supplies to the portable service host (host/ServiceHost.h) for talking to
// the service manager: the process preparation, the control dispatcher, control-handler
// registration and status reports. Windows: the SCM (platform/service/win32/). Linux: the
// process is the service, signals are the control codes, systemd hears the states
// (platform/service/posix/). Installing is platform/install's. The functions that report system
// errors return the error code (0 = success); the portable host turns it into the event-log text.
#include <cstdint>
#include <functional>
#include <string>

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

// Any thread: what the running service does, in a few words ("pinging 192.0.2.10 every 30 s"),
// for the service manager's status line. Linux: STATUS=text in place of the state's name while
// running (sent at once when running, and with each later report), "paused: text" while
// paused. Windows: the SCM shows the state alone, so nothing.
void SetServiceActivity(const std::string& text);

}  // namespace platform
