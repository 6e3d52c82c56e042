#include <thread>
#include <utility>

#include "host/ExceptionMessage.h"
#include "host/HostSwitches.h"
#include "host/ServiceHost.h"
#include "platform/base/ModulePath.h"
#include "platform/base/OSError.h"
#include "platform/base/Paths.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/install/Install.h"
#include "platform/service/ServicePlatform.h"
#include "platform/syslog/EventLog.h"
#include "platform/timer/Timer.h"

TServiceApplication::TServiceApplication(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)) {}

TServiceApplication::~TServiceApplication() = default;

void TServiceApplication::PrepareHost() { platform::PrepareHostProcess(); }

void TServiceApplication::RunHost() {
  host::HostSwitches switches = host::ParseHostSwitches(arguments_);
  if (switches.install || switches.uninstall) {
    RegisterServices(switches);
    return;
  }
  RunServices();
}

void TServiceApplication::RegisterServices(const host::HostSwitches& switches) {
  const bool install = switches.install, silent = switches.silent;
  if (!service_) return;
  // Failed until it has succeeded: a manager that cannot be opened leaves RunHost for the process
  // entry's exception box.
  registrationFailed_ = true;
  platform::ServiceManager manager;
  const TService& service = *service_;
  const std::string& displayName = service.DisplayName.empty() ? service.Name : service.DisplayName;
  try {
    if (install) {
      std::string executablePath = platform::RequiredExecutablePath();
      std::string refusal = service_->InstallRefusal(executablePath);
      if (!refusal.empty()) throw Exception(refusal);
      platform::ServiceRegistration registration = Registration(executablePath);
      if (switches.disabled) registration.startType = platform::kDisabledStart;
      manager.Install(registration);
    } else {
      // The sources that the service's and this program's entries come under.
      manager.Uninstall(service.Name, {service.Name, EventSource()});
    }
  } catch (...) {
    platform::ShowErrorDialog("Service \"" + displayName + "\" failed to " +
                              (install ? "install" : "uninstall") + " with error: \"" +
                              host::ExceptionMessage(std::current_exception()) + "\"");
    return;
  }
  registrationFailed_ = false;
  if (!silent) {
    platform::ShowInformationDialog(install ? "Service installed successfully"
                                            : "Service uninstalled successfully");
  }
}

platform::ServiceRegistration TServiceApplication::Registration(
    const std::string& executablePath) const {
  const TService& service = *service_;
  const std::string& displayName = service.DisplayName.empty() ? service.Name : service.DisplayName;
  // The sources that the service's and the executable's own entries come under.
  return {service.Name,
          displayName,
          executablePath,
          TService::kServiceWin32OwnProcess,
          TService::kServiceAutoStart,
          TService::kServiceErrorNormal,
          {service.Name, platform::ExtractFileName(executablePath)},
          service_->WritableFolders(executablePath),
          service_->ReadOnlyFiles(executablePath)};
}

void TServiceApplication::RunServices() {
  if (!service_) return;
  TService& service = *service_;
  // Joined on every way out of here.
  std::jthread dispatcher([this, &service] {
    platform::DispatcherResult result =
        platform::RunServiceDispatcher(service.Name, [&service] { service.Main(); });
    if (result.failed) ReportToEventLog(platform::SystemErrorText(result.error));
    // Reached after a failed dispatcher too: without it the main thread would stay in
    // RunMessageLoop and the process would not end.
    platform::QuitMessageLoop();
  });
  platform::RunMessageLoop([this](std::exception_ptr error) { HandleException(error); });
}

int TServiceApplication::ExitCode() const {
  // The conditional applies to the whole "or" expression: either failure gives 1, and a missing
  // module alone gives 0.
  return registrationFailed_ || (service_ && service_->StartFailed()) ? 1 : 0;
}

std::string TServiceApplication::EventSource() {
  return platform::ExtractFileName(platform::ExecutablePath());
}

void TServiceApplication::ReportToEventLog(const std::string& text,
                                           const std::vector<platform::EventField>& fields) const {
  platform::ReportErrorEvent(EventSource(), text, fields);
}

void TServiceApplication::HandleException(std::exception_ptr error) const {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
  } catch (...) {
    ReportToEventLog(
        host::ExceptionMessage(std::current_exception()),
        service_ ? service_->TickEventFields(error) : std::vector<platform::EventField>{});
  }
}
