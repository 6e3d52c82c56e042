// The SCM side of installing: the service, its recovery and its event sources.
#include "platform/install/Install.h"

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/base/OSError.h"
#include "platform/base/win32/HandleOwners.h"
#include "platform/install/win32/EventSources.h"

namespace platform {

struct ServiceManager::Native {
  win32::UniqueServiceHandle manager;
};

namespace {

// After a crash the service manager starts the service again a minute later, on the first, the
// second and every later failure; a day without one starts the count anew.
constexpr DWORD kRestartDelayMs = 60 * 1000;
constexpr DWORD kFailureCountReset = 24 * 60 * 60;  // seconds
constexpr int kRecoverySteps = 3;

// The recovery actions as the service manager keeps them in the service's key (FailureActions):
// the reset period, no reboot message, no command, the count, a mark for the list, then the list.
std::vector<BYTE> StoredFailureActions() {
  std::vector<DWORD> words = {kFailureCountReset, 0, 0, kRecoverySteps, 5 * sizeof(DWORD)};
  for (int i = 0; i < kRecoverySteps; ++i) {
    words.push_back(SC_ACTION_RESTART);
    words.push_back(kRestartDelayMs);
  }
  const BYTE* bytes = reinterpret_cast<const BYTE*>(words.data());
  return std::vector<BYTE>(bytes, bytes + words.size() * sizeof(DWORD));
}

// Whether the service manager holds the recovery actions, as it reports them back.
bool KeepsFailureActions(SC_HANDLE service) {
  DWORD needed = 0;
  QueryServiceConfig2A(service, SERVICE_CONFIG_FAILURE_ACTIONS, nullptr, 0, &needed);
  if (needed < sizeof(SERVICE_FAILURE_ACTIONSA)) return false;
  std::vector<BYTE> buffer(needed);
  if (!QueryServiceConfig2A(service, SERVICE_CONFIG_FAILURE_ACTIONS, buffer.data(), needed,
                            &needed)) {
    return false;
  }
  auto* kept = reinterpret_cast<const SERVICE_FAILURE_ACTIONSA*>(buffer.data());
  return kept->cActions == kRecoverySteps && kept->lpsaActions != nullptr;
}

void SetFailureActions(SC_HANDLE service, const std::string& serviceName) {
  SC_ACTION steps[kRecoverySteps];
  for (SC_ACTION& step : steps) step = {SC_ACTION_RESTART, kRestartDelayMs};
  SERVICE_FAILURE_ACTIONSA actions{};
  actions.dwResetPeriod = kFailureCountReset;
  actions.cActions = kRecoverySteps;
  actions.lpsaActions = steps;
  if (!ChangeServiceConfig2A(service, SERVICE_CONFIG_FAILURE_ACTIONS, &actions)) {
    RaiseLastOSError();
  }
  if (KeepsFailureActions(service)) return;
  // A service manager that takes the actions without keeping them (Wine's) gets them written
  // where Windows keeps them: the FailureActions value of the service's key.
  std::string key = "SYSTEM\\CurrentControlSet\\Services\\" + serviceName;
  HKEY opened = nullptr;
  LSTATUS status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &opened);
  if (status == ERROR_SUCCESS) {
    win32::UniqueKey handle(opened);
    std::vector<BYTE> stored = StoredFailureActions();
    status = RegSetValueExA(handle.Get(), "FailureActions", 0, REG_BINARY, stored.data(),
                            static_cast<DWORD>(stored.size()));
  }
  if (status != ERROR_SUCCESS) RaiseLastOSError(static_cast<int>(status));
}

}  // namespace

ServiceManager::ServiceManager() {
  win32::UniqueServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!manager) RaiseLastOSError();
  native_ = std::make_unique<Native>(Native{std::move(manager)});
}

ServiceManager::~ServiceManager() = default;

void ServiceManager::Install(const ServiceRegistration& registration) {
  std::string command = "\"" + registration.executablePath + "\"";
  win32::UniqueServiceHandle service(CreateServiceA(
      native_->manager.Get(), registration.name.c_str(), registration.displayName.c_str(),
      SERVICE_ALL_ACCESS, registration.serviceType, registration.startType,
      registration.errorControl, command.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  if (!service) RaiseLastOSError();
  // Without its recovery a crash ends the monitor for good, and without its event sources the
  // service's entries cannot be read: such an install fails whole.
  try {
    SetFailureActions(service.Get(), registration.name);
    RegisterEventSources(registration.eventSources, registration.executablePath);
  } catch (...) {
    DeleteService(service.Get());
    throw;
  }
}

void ServiceManager::Uninstall(const std::string& serviceName,
                               const std::vector<std::string>& eventSources) {
  win32::UniqueServiceHandle service(
      OpenServiceA(native_->manager.Get(), serviceName.c_str(), SERVICE_ALL_ACCESS));
  if (!service) RaiseLastOSError();
  if (!DeleteService(service.Get())) RaiseLastOSError();
  UnregisterEventSources(eventSources);
}

}  // namespace platform
