#pragma once
// The service host: the process-wide application, the service module base and its service
// thread. All of it is portable; what differs per platform are the verbs of the platform parts
// below it: the service manager's (platform/service), installing (platform/install), the system
// log (platform/syslog), the dialogs (platform/dialogs) and the message loop (platform/timer).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/HostSwitches.h"
#include "platform/install/Install.h"
#include "platform/service/ServicePlatform.h"
#include "platform/service/ServiceStatus.h"
#include "platform/syslog/EventLog.h"

class TService;
class TServiceApplication;

// OnStart, OnStop, OnPause, OnContinue: Flag is preset true; clearing it refuses the request.
using ServiceFlagEvent = std::function<void(TService& Sender, bool& Flag)>;
// OnExecute, OnShutdown.
using ServiceEvent = std::function<void(TService& Sender)>;

// The service thread: its request queue and the control table.
class TServiceThread {
 public:
  explicit TServiceThread(TService& service);  // the queue takes codes from this moment
  ~TServiceThread();                           // joins the thread
  TServiceThread(const TServiceThread&) = delete;
  TServiceThread& operator=(const TServiceThread&) = delete;

  void Start();    // runs the service: start pending, OnStart, running, OnExecute, last requests
  void WaitFor();  // until the thread has ended

  // Any thread: queues the code in arrival order and wakes the thread, also out of a pause.
  void PostControl(std::uint32_t code);
  // Any thread: true while the thread waits for the next control (a control posted from then on
  // finds it waiting).
  bool Waiting() const { return waiting_; }

  // Service thread: carries out queued control requests in order. With waitForMessage it blocks
  // for the next request and returns once StopRequested is true; without it, it returns when
  // the queue is empty. An accepted pause suspends the thread until the next control arrives.
  void PumpRequests(bool waitForMessage);

 private:
  void Execute();
  // One request: its status steps around its handler; a refused one or one that raised goes back
  // to the status before it (a shutdown does not), and one that raised goes to the event log.
  void ProcessRequest(std::uint32_t code);
  // The steps of one request; false when its handler refused it.
  bool CarryOut(std::uint32_t code);
  // Reports pending, then runs the handler (none accepts); false when it refused.
  bool RunHandler(CurrentStatus pending, const ServiceFlagEvent& handler);
  bool TakeRequest(bool wait, std::uint32_t& code);

  TService& service_;
  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<std::uint32_t> queue_;
  bool suspended_ = false;            // an accepted pause waits for the next control
  std::atomic<bool> waiting_{false};  // set with lock_ held, before the wait lets it go
  std::thread thread_;
};

// The base of a service module. Its settings take the defaults of an own-process, automatically
// started service that accepts stop, pause/continue and shutdown.
class TService {
 public:
  static constexpr std::uint32_t kServiceWin32OwnProcess = 0x10;
  static constexpr std::uint32_t kServiceAutoStart = 2;
  static constexpr std::uint32_t kServiceErrorNormal = 1;
  static constexpr std::uint32_t kAcceptedControls = 1 + 2 + 4;

  explicit TService(TServiceApplication& owner);
  virtual ~TService();
  TService(const TService&) = delete;
  TService& operator=(const TService&) = delete;

  std::string Name;         // the service name, also the event source of ReportToEventLog
  std::string DisplayName;  // shown by the service manager; Name when empty
  std::uint32_t WaitHint = 5000;

  ServiceFlagEvent OnStart, OnStop, OnPause, OnContinue;
  ServiceEvent OnExecute, OnShutdown;

  TServiceApplication& Owner() const { return owner_; }
  CurrentStatus Status() const { return status_; }
  // Service thread: true after an accepted stop or a shutdown request.
  bool StopRequested() const { return stopRequested_; }
  TServiceThread* ServiceThread() const { return serviceThread_.get(); }
  // True once OnStart raised: the process then ends with a failure status (Win32ExitCode
  // ERROR_SERVICE_SPECIFIC_ERROR on Windows, a non-zero exit status on Linux).
  bool StartFailed() const { return startFailed_; }

  // Dispatcher thread (or any): hands the code to the service thread; dropped without one.
  void PostControl(std::uint32_t code);
  // Any thread: true while a service thread waits for the next control.
  bool ServiceThreadWaiting();

  // One error entry under the service's name.
  virtual void ReportToEventLog(const std::string& text) const;

  // The fields of the entry that error, leaving a tick, makes (the host pinged, the reason in
  // words); none by default. Called on the main thread after the tick.
  virtual std::vector<platform::EventField> TickEventFields(std::exception_ptr /*error*/) {
    return {};
  }

  // Folders beside the executable's own that the service installed from executablePath must be
  // able to write.
  virtual std::vector<std::string> WritableFolders(const std::string& /*executablePath*/) {
    return {};
  }
  // Why the service must not be installed from executablePath; empty when it may.
  virtual std::string InstallRefusal(const std::string& /*executablePath*/) { return {}; }
  // Files in the executable's folder that the service installed from executablePath must not be
  // able to change, although it writes that folder.
  virtual std::vector<std::string> ReadOnlyFiles(const std::string& /*executablePath*/) {
    return {};
  }

  // The function that the system calls with each control code: by default one that hands the
  // code to PostControl, which is all a module needs.
  virtual ServiceController ControlHandler();

  // The service's entry, on the thread the dispatcher provides: registers the control handler,
  // runs the service thread to its end, reports stopped.
  void Main();

 protected:
  // A custom control code (not 1 to 5); true when accepted. The default accepts and does nothing.
  virtual bool DoCustomControl(std::uint32_t code);

  // Sends one report to the service manager; a refusal goes to the event log.
  virtual void SendStatus(const ServiceStatus& status);

 private:
  friend class TServiceThread;
  void ReportStatus();                   // the current state with the settings, to SendStatus
  void SetStatus(CurrentStatus status);  // remembers and reports

  TServiceApplication& owner_;
  std::atomic<CurrentStatus> status_{CurrentStatus::csStopped};
  bool stopRequested_ = false;
  std::atomic<bool> startFailed_{false};
  std::uintptr_t statusHandle_ = 0;
  std::mutex threadLock_;  // guards serviceThread_ against PostControl from the dispatcher
  std::unique_ptr<TServiceThread> serviceThread_;
};

// The process-wide host. Holds the one service module of the process.
class TServiceApplication {
 public:
  // arguments: the command line after the program name, as main got it (MainArguments).
  explicit TServiceApplication(std::vector<std::string> arguments = {});
  ~TServiceApplication();  // destroys the module
  TServiceApplication(const TServiceApplication&) = delete;
  TServiceApplication& operator=(const TServiceApplication&) = delete;

  // Prepares the process (no window is ever shown): on Linux blocks the control signals in the
  // main thread before any other thread exists.
  void PrepareHost();

  // Constructs the module with the host as owner and stores it in variable; when construction
  // fails the variable is left empty and the exception passes on.
  template <class Module>
  void CreateModule(Module*& variable) {
    variable = nullptr;
    auto module = std::make_unique<Module>(*this);
    variable = module.get();
    service_ = std::move(module);
  }

  // With a switch: installs or uninstalls and returns. Otherwise runs the service: the
  // dispatcher on its own thread, the message loop on this (the main) thread, until the
  // dispatcher has ended.
  // The switches are those of the arguments the host was made with.
  void RunHost();

  // What installing registers for the module's service when it runs from executablePath: the
  // package's unit is made from it as /install makes its own.
  platform::ServiceRegistration Registration(const std::string& executablePath) const;

  // 0, or non-zero once the service's start, an install or an uninstall failed (also one whose
  // service manager could not be opened), so that a script can tell.
  int ExitCode() const;

  // One error entry under the executable's file name.
  virtual void ReportToEventLog(const std::string& text,
                                const std::vector<platform::EventField>& fields = {}) const;

  // The message loop's handler for an exception that left a tick: EAbort is dropped, any other
  // becomes an event-log entry holding its message.
  void HandleException(std::exception_ptr error) const;

 private:
  void RegisterServices(const host::HostSwitches& switches);
  void RunServices();
  // The source of this program's own entries: the executable's file name.
  static std::string EventSource();

  std::vector<std::string> arguments_;
  std::unique_ptr<TService> service_;
  bool registrationFailed_ = false;
};
