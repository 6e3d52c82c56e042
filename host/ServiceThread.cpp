/*
 * Runs a service's callbacks on one worker thread and feeds it the control codes that other
 * threads post. PostControl queues a code and wakes the worker; TakeRequest removes it, and
 * ProcessRequest runs it through CarryOut, restoring the former status when the control is
 * refused. Execute frames this with the start, the run and a last drain of the queue. lock_ guards
 * queue_ and suspended_; handlers run without it, so a handler may itself post a control.
 */
#include <string>

#include "host/ExceptionMessage.h"
#include "host/ServiceHost.h"
#include "platform/base/ScopeExit.h"

namespace {

const char* ActionWord(std::uint32_t code) {
  switch (code) {
    case kControlStop:
      return "stop";
    case kControlPause:
      return "pause";
    case kControlContinue:
      return "continue";
    case kControlInterrogate:
      return "interrogate";
    case kControlShutdown:
      return "shutdown";
    default:
      return nullptr;
  }
}

std::string FailureText(std::uint32_t code, const std::string& message) {
  if (const char* word = ActionWord(code)) {
    return std::string("Service failed on ") + word + ": " + message;
  }
  // The cast makes the code print as signed: 200 gives "custom message(200)", 0xFFFFFFFF gives
  // "custom message(-1)".
  return "Service failed in custom message(" + std::to_string(static_cast<int>(code)) +
         "): " + message;
}

}  // namespace

TServiceThread::TServiceThread(TService& service) : service_(service) {}

// Destroying a joinable std::thread ends the process, hence the join. It requests no stop, so it
// blocks until Execute returns by itself.
TServiceThread::~TServiceThread() { WaitFor(); }

void TServiceThread::Start() {
  thread_ = std::thread([this] { Execute(); });
}

void TServiceThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void TServiceThread::PostControl(std::uint32_t code) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    queue_.push_back(code);
  }
  arrived_.notify_one();
}

void TServiceThread::Execute() {
  try {
    service_.SetStatus(CurrentStatus::csStartPending);
    bool started = true;
    if (service_.OnStart) service_.OnStart(service_, started);
    // A refused start ends the thread without running or draining the queue; startFailed_ is set
    // only when the handler throws.
    if (!started) return;
  } catch (...) {
    service_.startFailed_ = true;
    service_.ReportToEventLog("Service failed on start: " +
                              host::ExceptionMessage(std::current_exception()));
    return;
  }
  try {
    service_.SetStatus(CurrentStatus::csRunning);
    if (service_.OnExecute) {
      service_.OnExecute(service_);
    } else {
      PumpRequests(true);  // returns once a stop is requested
    }
    // Handles what is still queued without waiting for more, unless a pause is in force and no
    // stop was requested: then TakeRequest blocks until the next control.
    PumpRequests(false);
  } catch (...) {
    service_.ReportToEventLog("Service failed on execute: " +
                              host::ExceptionMessage(std::current_exception()));
  }
}

void TServiceThread::PumpRequests(bool waitForMessage) {
  std::uint32_t code = 0;
  // When waiting, the stop is tested before TakeRequest, which would otherwise block for a control
  // that may never come. When draining, the stop is ignored, so controls queued behind it are
  // still carried out.
  while (!(waitForMessage && service_.StopRequested()) && TakeRequest(waitForMessage, code)) {
    ProcessRequest(code);
  }
}

bool TServiceThread::TakeRequest(bool wait, std::uint32_t& code) {
  std::unique_lock<std::mutex> guard(lock_);
  // A pause holds the thread until the next control, except once the service is ending: a pause
  // queued behind a stop must not keep the process from ending.
  bool block = wait || (suspended_ && !service_.StopRequested());
  if (block) {
    waiting_ = true;
    arrived_.wait(guard, [this] { return !queue_.empty(); });
    waiting_ = false;
  }
  if (queue_.empty()) return false;
  code = queue_.front();
  queue_.pop_front();
  // Whichever control is taken ends the hold, not just a continue; an accepted pause sets it again
  // in CarryOut.
  suspended_ = false;
  return true;
}

void TServiceThread::ProcessRequest(std::uint32_t code) {
  // Taken before CarryOut moves to a pending status: a running service that refuses a stop goes
  // csRunning, csStopPending, csRunning.
  CurrentStatus remembered = service_.Status();
  try {
    if (!CarryOut(code)) service_.SetStatus(remembered);
  } catch (...) {
    // A shutdown that throws keeps csStopPending, as stopRequested_ is already set by then.
    if (code != kControlShutdown) service_.SetStatus(remembered);
    service_.ReportToEventLog(FailureText(code, host::ExceptionMessage(std::current_exception())));
  }
}

bool TServiceThread::CarryOut(std::uint32_t code) {
  switch (code) {
    case kControlStop:
      if (!RunHandler(CurrentStatus::csStopPending, service_.OnStop)) return false;
      service_.stopRequested_ = true;
      return true;
    case kControlPause: {
      if (!RunHandler(CurrentStatus::csPausePending, service_.OnPause)) return false;
      service_.SetStatus(CurrentStatus::csPaused);
      std::lock_guard<std::mutex> guard(lock_);
      suspended_ = true;
      return true;
    }
    case kControlContinue:
      if (!RunHandler(CurrentStatus::csContinuePending, service_.OnContinue)) return false;
      service_.SetStatus(CurrentStatus::csRunning);
      return true;
    case kControlInterrogate:
      service_.ReportStatus();
      return true;
    case kControlShutdown: {
      service_.SetStatus(CurrentStatus::csStopPending);
      // A shutdown cannot be refused: the thread ends even when the handler raises.
      platform::ScopeExit endAnyway([this] { service_.stopRequested_ = true; });
      if (service_.OnShutdown) service_.OnShutdown(service_);
      return true;
    }
    default:
      return service_.DoCustomControl(code);
  }
}

bool TServiceThread::RunHandler(CurrentStatus pending, const ServiceFlagEvent& handler) {
  service_.SetStatus(pending);
  // Starts as true, so a missing handler, or one that leaves the flag alone, accepts the control.
  bool accepted = true;
  if (handler) handler(service_, accepted);
  return accepted;
}
