#include "platform/service/ServicePlatform.h"

#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/service/posix/SystemdNotify.h"

namespace platform {

namespace {

// The service entry thread's "I have ended" to the dispatcher, apart from the control signals.
int WakeSignal() { return SIGRTMIN; }

sigset_t DispatcherSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2, SIGHUP, SIGPWR, WakeSignal()}) {
    sigaddset(&set, signal);
  }
  return set;
}

std::uint32_t ControlCode(int signal) {
  switch (signal) {
    case SIGUSR1:
      return kControlPause;
    case SIGUSR2:
      return kControlContinue;
    case SIGHUP:
      return kControlInterrogate;
    case SIGPWR:
      return kControlShutdown;
    default:
      return kControlStop;  // SIGTERM, SIGINT
  }
}

// What the dispatcher shares with the service entry thread. Control signals wait in the kernel
// until the service accepts controls, as the SCM holds controls back while a start is pending.
struct Dispatcher {
  std::mutex lock;
  std::condition_variable changed;
  bool accepting = false;
  bool ended = false;
  ServiceController controller;                       // guarded by lock
  std::string activity;                               // guarded by lock
  CurrentStatus reported = CurrentStatus::csStopped;  // guarded by lock

  static Dispatcher& Get() {
    static Dispatcher dispatcher;
    return dispatcher;
  }
};

const char* StateName(CurrentStatus state) {
  switch (state) {
    case CurrentStatus::csStopped:
      return "stopped";
    case CurrentStatus::csStartPending:
      return "start pending";
    case CurrentStatus::csStopPending:
      return "stop pending";
    case CurrentStatus::csRunning:
      return "running";
    case CurrentStatus::csContinuePending:
      return "continue pending";
    case CurrentStatus::csPausePending:
      return "pause pending";
    case CurrentStatus::csPaused:
      return "paused";
  }
  return "unknown";
}

// The state's name, or what the service does while it runs.
std::string StatusLine(CurrentStatus state, const std::string& activity) {
  if (activity.empty()) return StateName(state);
  if (state == CurrentStatus::csRunning) return activity;
  if (state == CurrentStatus::csPaused) return std::string("paused: ") + activity;
  return StateName(state);
}

}  // namespace

void PrepareHostProcess() {
  sigset_t set = DispatcherSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // An ignored signal is discarded even while blocked: a shell starts background jobs with
  // SIGINT ignored, nohup ignores SIGHUP. Blocked, the default action never runs.
  for (int signal : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2, SIGHUP, SIGPWR}) {
    std::signal(signal, SIG_DFL);
  }
}

DispatcherResult RunServiceDispatcher(const std::string&,
                                      const std::function<void()>& serviceEntry) {
  Dispatcher& dispatcher = Dispatcher::Get();
  pthread_t self = pthread_self();
  std::thread entry([&] {
    serviceEntry();
    {
      std::lock_guard<std::mutex> guard(dispatcher.lock);
      dispatcher.ended = true;
    }
    dispatcher.changed.notify_all();
    pthread_kill(self, WakeSignal());
  });
  {
    std::unique_lock<std::mutex> guard(dispatcher.lock);
    dispatcher.changed.wait(guard, [&] { return dispatcher.accepting || dispatcher.ended; });
  }
  sigset_t set = DispatcherSignals();
  for (;;) {
    siginfo_t info;
    int signal = sigwaitinfo(&set, &info);
    if (signal < 0) continue;  // EINTR
    if (signal == WakeSignal()) {
      std::lock_guard<std::mutex> guard(dispatcher.lock);
      if (dispatcher.ended) break;
      continue;
    }
    ServiceController controller;
    {
      std::lock_guard<std::mutex> guard(dispatcher.lock);
      controller = dispatcher.controller;
    }
    try {
      if (controller) controller(ControlCode(signal));
    } catch (...) {
      // Like the system's dispatcher, this one outlives a handler that failed.
    }
  }
  entry.join();
  return {};
}

void SetServiceActivity(const std::string& text) {
  Dispatcher& dispatcher = Dispatcher::Get();
  CurrentStatus state;
  {
    std::lock_guard<std::mutex> guard(dispatcher.lock);
    dispatcher.activity = text;
    state = dispatcher.reported;
  }
  if (state == CurrentStatus::csRunning || state == CurrentStatus::csPaused) {
    NotifySystemd("STATUS=" + StatusLine(state, text));
  }
}

int RegisterServiceController(const std::string&, ServiceController controller,
                              std::uintptr_t& handle) {
  Dispatcher& dispatcher = Dispatcher::Get();
  std::lock_guard<std::mutex> guard(dispatcher.lock);
  dispatcher.controller = std::move(controller);
  handle = 1;
  return 0;
}

int ReportServiceStatus(std::uintptr_t, const ServiceStatus& status) {
  Dispatcher& dispatcher = Dispatcher::Get();
  if (status.controlsAccepted != 0) {
    {
      std::lock_guard<std::mutex> guard(dispatcher.lock);
      dispatcher.accepting = true;
    }
    dispatcher.changed.notify_all();
  }
  std::string activity;
  {
    std::lock_guard<std::mutex> guard(dispatcher.lock);
    dispatcher.reported = status.currentState;
    activity = dispatcher.activity;
  }
  std::string message = "STATUS=" + StatusLine(status.currentState, activity);
  if (status.currentState == CurrentStatus::csRunning) message = "READY=1\n" + message;
  if (status.currentState == CurrentStatus::csStopPending) message = "STOPPING=1\n" + message;
  return NotifySystemd(message);
}

}  // namespace platform
