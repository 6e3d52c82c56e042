// The portable control table of the service thread, with a module whose reports and event-log
// entries are recorded instead of sent.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Exception.h"
#include "host/ServiceHost.h"
#include "tests/support/Eventually.h"

namespace {

using S = CurrentStatus;

class Latch {
 public:
  void Open() {
    std::lock_guard<std::mutex> guard(lock_);
    open_ = true;
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return open_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool open_ = false;
};

class RecordingService : public TService {
 public:
  explicit RecordingService(TServiceApplication& owner) : TService(owner) { Name = "TestSrv"; }

  void ReportToEventLog(const std::string& text) const override {
    std::lock_guard<std::mutex> guard(lock_);
    entries_.push_back(text);
  }

  std::vector<S> States() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<S> states;
    for (const ServiceStatus& report : reports_) states.push_back(report.currentState);
    return states;
  }
  std::vector<ServiceStatus> Reports() const {
    std::lock_guard<std::mutex> guard(lock_);
    return reports_;
  }
  std::vector<std::string> Entries() const {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_;
  }
  // Waits until the n-th report has been made.
  void WaitForReports(std::size_t n) {
    std::unique_lock<std::mutex> guard(lock_);
    reported_.wait(guard, [&] { return reports_.size() >= n; });
  }

  // Runs Main on the service entry thread of the test; returns its end.
  std::future<void> Run() {
    return std::async(std::launch::async, [this] { Main(); });
  }

  int stops = 0;

 protected:
  void SendStatus(const ServiceStatus& status) override {
    std::lock_guard<std::mutex> guard(lock_);
    reports_.push_back(status);
    reported_.notify_all();
  }

  bool DoCustomControl(std::uint32_t code) override {
    if (code == 200) throw Exception("custom failed");
    return code != 201;
  }

 private:
  mutable std::mutex lock_;
  std::condition_variable reported_;
  std::vector<ServiceStatus> reports_;
  mutable std::vector<std::string> entries_;
};

// A module whose start waits until the test has queued its controls: codes posted while the
// start is pending are kept and carried out in order. It has no execute handler of its own, so
// the host's request loop runs.
class ServiceThreadTest : public ::testing::Test {
 protected:
  ServiceThreadTest() {
    service.OnStart = [this](TService&, bool&) { startMayEnd.Wait(); };
    service.OnStop = [this](TService&, bool&) { ++service.stops; };
  }

  // Queues codes while the start is pending, through the control handler the host registers
  // with the system, then lets the service run them to its end.
  void RunWith(std::initializer_list<std::uint32_t> codes) {
    std::future<void> ended = service.Run();
    service.WaitForReports(2);  // start pending from the entry and from the service thread
    ServiceController handler = service.ControlHandler();
    for (std::uint32_t code : codes) handler(code);
    startMayEnd.Open();
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  }

  TServiceApplication application;
  RecordingService service{application};
  Latch startMayEnd;
};

TEST_F(ServiceThreadTest, CarriesOutQueuedControlsInArrivalOrder) {
  RunWith({kControlInterrogate, kControlPause, kControlInterrogate, kControlContinue, 150,
           kControlStop});
  EXPECT_EQ(service.States(),
            (std::vector<S>{S::csStartPending, S::csStartPending, S::csRunning, S::csRunning,
                            S::csPausePending, S::csPaused, S::csPaused, S::csContinuePending,
                            S::csRunning, S::csStopPending, S::csStopped}));
  EXPECT_EQ(service.stops, 1);
  EXPECT_TRUE(service.Entries().empty());
}

TEST_F(ServiceThreadTest, ReportsAcceptNoControlsWhileStartPendingAndWaitHint5000) {
  RunWith({kControlStop});
  for (const ServiceStatus& report : service.Reports()) {
    EXPECT_EQ(report.controlsAccepted, report.currentState == S::csStartPending ? 0u : 7u);
    EXPECT_EQ(report.waitHint, 5000u);
    EXPECT_EQ(report.serviceType, 0x10u);
    EXPECT_EQ(report.win32ExitCode, 0u);
  }
}

TEST_F(ServiceThreadTest, ShutdownEndsWithoutCallingOnStop) {
  RunWith({kControlShutdown});
  EXPECT_EQ(service.stops, 0);
  EXPECT_EQ(service.States().back(), S::csStopped);
  EXPECT_EQ(service.States().end()[-2], S::csStopPending);
}

TEST_F(ServiceThreadTest, RefusedRequestsRestoreAndReportThePreviousState) {
  service.OnStop = [this](TService&, bool& stopped) { stopped = ++service.stops > 1; };
  service.OnPause = [](TService&, bool& paused) { paused = false; };
  RunWith({kControlStop, kControlPause, 201, kControlStop});
  EXPECT_EQ(service.States(),
            (std::vector<S>{S::csStartPending, S::csStartPending, S::csRunning, S::csStopPending,
                            S::csRunning, S::csPausePending, S::csRunning, S::csRunning,
                            S::csStopPending, S::csStopped}));
}

TEST_F(ServiceThreadTest, FailedActionsAreLoggedWithTheirWordAndTheServiceGoesOn) {
  struct Case {
    std::uint32_t code;
    const char* entry;
  };
  const Case cases[] = {
      {kControlStop, "Service failed on stop: stop failed"},
      {kControlPause, "Service failed on pause: pause failed"},
      {kControlContinue, "Service failed on continue: continue failed"},
      {200, "Service failed in custom message(200): custom failed"},
      {kControlShutdown, "Service failed on shutdown: shutdown failed"},
  };
  service.OnStop = [](TService&, bool&) { throw Exception("stop failed"); };
  service.OnPause = [](TService&, bool&) { throw Exception("pause failed"); };
  service.OnContinue = [](TService&, bool&) { throw Exception("continue failed"); };
  service.OnShutdown = [](TService&) { throw Exception("shutdown failed"); };
  RunWith({kControlStop, kControlPause, kControlContinue, 200, kControlShutdown});
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.entry);
  EXPECT_EQ(service.Entries(), expected);
  // Each failure but the shutdown's restores running; the shutdown still ends the service.
  EXPECT_EQ(service.States(),
            (std::vector<S>{S::csStartPending, S::csStartPending, S::csRunning, S::csStopPending,
                            S::csRunning, S::csPausePending, S::csRunning, S::csContinuePending,
                            S::csRunning, S::csRunning, S::csStopPending, S::csStopped}));
}

TEST_F(ServiceThreadTest, FailedStartIsLoggedAndReportedAsAFailure) {
  bool executed = false;
  service.OnStart = [](TService&, bool&) { throw EOutOfResources("Not enough timers available"); };
  service.OnExecute = [&](TService&) { executed = true; };
  std::future<void> ended = service.Run();
  ASSERT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_FALSE(executed);
  EXPECT_EQ(service.Entries(),
            std::vector<std::string>{"Service failed on start: Not enough timers available"});
  EXPECT_EQ(service.States(), (std::vector<S>{S::csStartPending, S::csStartPending, S::csStopped}));
  EXPECT_TRUE(service.StartFailed());
  EXPECT_EQ(service.Reports().back().win32ExitCode, 1066u);  // ERROR_SERVICE_SPECIFIC_ERROR
}

TEST_F(ServiceThreadTest, FailedExecuteIsLoggedAndEndsWithoutOnStop) {
  service.OnExecute = [](TService&) { throw Exception("execute failed"); };
  RunWith({});
  EXPECT_EQ(service.Entries(),
            std::vector<std::string>{"Service failed on execute: execute failed"});
  EXPECT_EQ(service.stops, 0);
  EXPECT_EQ(service.States().back(), S::csStopped);
}

// After OnExecute has returned, the last pump does not wait, but an accepted pause holds the
// thread until the next control arrives.
TEST_F(ServiceThreadTest, PauseHoldsTheLastPumpUntilTheNextControl) {
  Latch executeMayEnd;
  service.OnExecute = [&](TService&) { executeMayEnd.Wait(); };
  startMayEnd.Open();
  std::future<void> ended = service.Run();
  service.WaitForReports(3);  // running
  service.PostControl(kControlPause);
  executeMayEnd.Open();
  service.WaitForReports(5);  // pause pending, paused
  EXPECT_TRUE(Eventually([&] { return service.ServiceThreadWaiting(); }, std::chrono::seconds(20)))
      << "the paused thread does not wait";
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  service.PostControl(kControlInterrogate);
  ASSERT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(service.States(),
            (std::vector<S>{S::csStartPending, S::csStartPending, S::csRunning, S::csPausePending,
                            S::csPaused, S::csPaused, S::csStopped}));
}

// A pause queued behind a stop must not keep the ending service thread waiting for ever.
TEST_F(ServiceThreadTest, PauseBehindAStopDoesNotHoldTheEnd) {
  RunWith({kControlStop, kControlPause});
  EXPECT_EQ(service.States().back(), S::csStopped);
}

// Codes that come before the service thread exists or after it has ended reach nobody: the
// service runs until the stop it gets while it runs, and once.
TEST_F(ServiceThreadTest, ControlWithoutServiceThreadIsDropped) {
  service.PostControl(kControlStop);
  service.PostControl(kControlPause);
  RunWith({kControlStop});
  service.PostControl(kControlStop);
  EXPECT_EQ(service.stops, 1);
  EXPECT_EQ(service.States(), (std::vector<S>{S::csStartPending, S::csStartPending, S::csRunning,
                                              S::csStopPending, S::csStopped}));
}

}  // namespace
