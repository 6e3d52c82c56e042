#include <mutex>

#include "host/ExceptionMessage.h"
#include "host/ServiceHost.h"
#include "platform/base/OSError.h"
#include "platform/service/ServicePlatform.h"
#include "platform/syslog/EventLog.h"

namespace {

// What the service manager is told of a start that failed, so that it shows the failure.
constexpr std::uint32_t kErrorServiceSpecificError = 1066;
constexpr std::uint32_t kStartFailedExitCode = 1;

}  // namespace

TService::TService(TServiceApplication& owner) : owner_(owner) {}

TService::~TService() = default;

bool TService::ServiceThreadWaiting() {
  std::lock_guard<std::mutex> guard(threadLock_);
  return serviceThread_ && serviceThread_->Waiting();
}

void TService::PostControl(std::uint32_t code) {
  std::lock_guard<std::mutex> guard(threadLock_);
  if (serviceThread_) serviceThread_->PostControl(code);
}

ServiceController TService::ControlHandler() {
  return [this](std::uint32_t code) { PostControl(code); };
}

void TService::ReportToEventLog(const std::string& text) const {
  platform::ReportErrorEvent(Name, text);
}

bool TService::DoCustomControl(std::uint32_t) { return true; }

void TService::ReportStatus() {
  CurrentStatus state = status_;
  bool failed = startFailed_;
  // While the start is pending no controls are offered; in the other states the mask is 1 + 2 + 4
  // = 7. With startFailed_ set, the report carries 1066 and the specific code 1.
  ServiceStatus report{kServiceWin32OwnProcess,
                       state,
                       state == CurrentStatus::csStartPending ? 0 : kAcceptedControls,
                       failed ? kErrorServiceSpecificError : 0,
                       failed ? kStartFailedExitCode : 0,
                       0,
                       WaitHint};
  SendStatus(report);
}

void TService::SendStatus(const ServiceStatus& status) {
  int error = platform::ReportServiceStatus(statusHandle_, status);
  if (error != 0) ReportToEventLog(platform::SystemErrorText(error));
}

void TService::SetStatus(CurrentStatus status) {
  status_ = status;
  ReportStatus();
}

void TService::Main() {
  int error = platform::RegisterServiceController(Name, ControlHandler(), statusHandle_);
  if (error != 0) {
    ReportToEventLog(platform::SystemErrorText(error));
    return;
  }
  SetStatus(CurrentStatus::csStartPending);
  try {
    {
      // Held only while the pointer is set: Start and WaitFor run without it, otherwise
      // PostControl would block until the service had ended.
      std::lock_guard<std::mutex> guard(threadLock_);
      serviceThread_ = std::make_unique<TServiceThread>(*this);
    }
    serviceThread_->Start();
    serviceThread_->WaitFor();
  } catch (...) {
    ReportToEventLog("Service failed on execute: " +
                     host::ExceptionMessage(std::current_exception()));
  }
  {
    // Under the lock, so no PostControl is using the object as it is destroyed; later codes find
    // null and are dropped.
    std::lock_guard<std::mutex> guard(threadLock_);
    serviceThread_.reset();
  }
  SetStatus(CurrentStatus::csStopped);
}
