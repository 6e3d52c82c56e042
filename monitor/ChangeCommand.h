#pragma once
// The operator's program that runs at each change of the host's state (ONCHANGE), one at a time
// on a thread of its own, so that a tick never waits for it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "monitor/ChangeNotice.h"
#include "platform/program/Program.h"
#include "platform/syslog/EventLog.h"

namespace monitor {

// Where the command's entries go (the system log). Called from the command's thread and from
// the threads that call Announce and the destructor, never from two at once.
using CommandLog = std::function<void(platform::EventLevel, const std::string&)>;

struct ChangeCommandLimits {
  // A run longer than this is killed.
  std::chrono::milliseconds timeLimit{30000};
  // How long the destructor lets a run in progress finish before it kills it.
  std::chrono::milliseconds stopGrace{3000};
};

class ChangeCommand {
 public:
  // Changes kept while a run is in progress; an older one is dropped.
  static constexpr std::size_t kQueueLimit = 16;
  // Output lines of one run that reach the log, so that a chatty program cannot crowd the state
  // changes out of a rate-limited journal; one entry says there was more, which is not read.
  static constexpr std::size_t kOutputLineLimit = 100;

  ChangeCommand(std::string program, std::string workingFolder, CommandLog log);
  ChangeCommand(std::string program, std::string workingFolder, CommandLog log,
                ChangeCommandLimits limits);
  // At the service's stop the run in progress gets up to stopGrace from Stop (or from now,
  // without it) to finish (a notice that is being delivered then still arrives, and the stop
  // stays within the 5 s that the service reports to its manager), and is killed after that;
  // changes still waiting are not run. Each of the two gives one entry.
  ~ChangeCommand();
  ChangeCommand(const ChangeCommand&) = delete;
  ChangeCommand& operator=(const ChangeCommand&) = delete;

  // Queues the change and returns at once; its run comes after those before it. After Stop a
  // change is not run, and one entry says so.
  void Announce(ChangeNotice notice);

  // Begins the stop without waiting: changes still waiting are dropped, and the grace of the
  // run in progress counts from now, so that the service's stop can wait for its last tick
  // meanwhile. The destructor waits for the rest of the grace.
  void Stop();

 private:
  void Work();
  void RunOne(const ChangeNotice& notice);
  void Log(platform::EventLevel level, const std::string& text);
  std::string Named(const ChangeNotice& notice) const;

  const std::string program_;
  const std::string workingFolder_;
  const CommandLog log_;
  const ChangeCommandLimits limits_;
  platform::ProgramRunner runner_;

  std::mutex logLock_;
  std::mutex lock_;
  std::condition_variable wake_;  // a change queued, or the stop
  std::condition_variable idle_;  // a run ended
  std::deque<ChangeNotice> queue_;
  bool running_ = false;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point graceEnd_;  // from Stop
  std::thread worker_;                              // last: it starts once everything above is made
};

}  // namespace monitor
