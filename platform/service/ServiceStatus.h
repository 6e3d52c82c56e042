#pragma once
// What the service host and the service manager say to each other: the states, the control
// codes and one status report, with the service manager's numbers.
#include <cstdint>
#include <functional>

// Service states (SERVICE_STOPPED = 1 ... SERVICE_PAUSED = 7).
enum class CurrentStatus : std::uint32_t {
  csStopped = 1,
  csStartPending = 2,
  csStopPending = 3,
  csRunning = 4,
  csContinuePending = 5,
  csPausePending = 6,
  csPaused = 7,
};

// Control codes the host knows by name; any other code is a custom one.
enum : std::uint32_t {
  kControlStop = 1,
  kControlPause = 2,
  kControlContinue = 3,
  kControlInterrogate = 4,
  kControlShutdown = 5,
};

// What the system calls with each control code (the platform wraps it in the calling convention
// the system needs).
using ServiceController = std::function<void(std::uint32_t CtrlCode)>;

// One status report as the service manager takes it.
struct ServiceStatus {
  std::uint32_t serviceType;
  CurrentStatus currentState;
  std::uint32_t controlsAccepted;  // 0 while start pending, else stop + pause/continue + shutdown
  std::uint32_t win32ExitCode;
  std::uint32_t serviceSpecificExitCode;
  std::uint32_t checkPoint;
  std::uint32_t waitHint;
};
