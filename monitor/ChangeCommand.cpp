#include "monitor/ChangeCommand.h"

#include <exception>
#include <optional>
#include <utility>

namespace monitor {

namespace {

std::string Duration(std::chrono::milliseconds span) {
  // Whole seconds are given as seconds, anything else as milliseconds: 30000 gives "30 s", 1500
  // gives "1500 ms".
  if (span.count() % 1000 == 0) return std::to_string(span.count() / 1000) + " s";
  return std::to_string(span.count()) + " ms";
}

}  // namespace

ChangeCommand::ChangeCommand(std::string program, std::string workingFolder, CommandLog log)
    : ChangeCommand(std::move(program), std::move(workingFolder), std::move(log), {}) {}

ChangeCommand::ChangeCommand(std::string program, std::string workingFolder, CommandLog log,
                             ChangeCommandLimits limits)
    : program_(std::move(program)),
      workingFolder_(std::move(workingFolder)),
      log_(std::move(log)),
      limits_(limits),
      worker_([this] { Work(); }) {}

ChangeCommand::~ChangeCommand() {
  Stop();
  {
    std::unique_lock lock(lock_);
    if (running_ && !idle_.wait_until(lock, graceEnd_, [this] { return !running_; })) {
      runner_.Interrupt();
    }
  }
  worker_.join();
}

void ChangeCommand::Stop() {
  std::size_t dropped = 0;
  {
    std::lock_guard lock(lock_);
    if (stopping_) return;
    stopping_ = true;
    graceEnd_ = std::chrono::steady_clock::now() + limits_.stopGrace;
    dropped = queue_.size();
    queue_.clear();
  }
  wake_.notify_all();
  if (dropped > 0) {
    Log(platform::EventLevel::Warning, "The change command \"" + program_ + "\" was not run for " +
                                           std::to_string(dropped) + " waiting change" +
                                           (dropped == 1 ? "" : "s") + ": the service stopped");
  }
}

void ChangeCommand::Announce(ChangeNotice notice) {
  std::optional<ChangeNotice> dropped;
  bool stopped = false;
  {
    std::lock_guard lock(lock_);
    if (stopping_) {
      stopped = true;
    } else {
      if (queue_.size() == kQueueLimit) {
        dropped = std::move(queue_.front());
        queue_.pop_front();
      }
      queue_.push_back(std::move(notice));
    }
  }
  if (stopped) {
    Log(platform::EventLevel::Warning, "The change command \"" + program_ + "\" was not run for " +
                                           Named(notice) + ": the service stopped");
    return;
  }
  wake_.notify_one();
  if (dropped) {
    Log(platform::EventLevel::Warning, "The change command \"" + program_ + "\" was not run for " +
                                           Named(*dropped) + ": more than " +
                                           std::to_string(kQueueLimit) + " changes were waiting");
  }
}

void ChangeCommand::Work() {
  std::unique_lock lock(lock_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Checked before the queue is touched: the destructor has emptied it, and front() needs an
    // element.
    if (stopping_) return;
    ChangeNotice notice = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    lock.unlock();
    // An exception leaving the thread's function would end the process. Caught here it costs one
    // run, and running_ is still cleared below, which the destructor may be waiting for.
    try {
      RunOne(notice);
    } catch (const std::exception& failure) {
      Log(platform::EventLevel::Error, "The change command \"" + program_ + "\" failed for " +
                                           Named(notice) + ": " + failure.what());
    }
    lock.lock();
    running_ = false;
    idle_.notify_all();
  }
}

void ChangeCommand::RunOne(const ChangeNotice& notice) {
  platform::ProgramLaunch launch{
      program_,
      workingFolder_,
      {{"QUELT_STATE", notice.state},
       {"QUELT_HOST", notice.host},
       {"QUELT_SINCE", notice.since},
       {"QUELT_PREVIOUS_SECONDS", std::to_string(notice.previousSeconds)},
       {"QUELT_OUTCOME", notice.outcome}}};
  const std::string named = "The change command \"" + program_ + "\" for " + Named(notice);
  std::size_t lines = 0;
  auto onLine = [&](const std::string& line) {
    if (++lines <= kOutputLineLimit) {
      Log(platform::EventLevel::Information, named + " wrote: " + line);
      return true;
    }
    // Reading on would cost the service a processor for a program that writes without end.
    Log(platform::EventLevel::Warning, named + " wrote more than " +
                                           std::to_string(kOutputLineLimit) +
                                           " lines; the rest is not read");
    return false;
  };
  platform::ProgramEnd end = runner_.Run(launch, limits_.timeLimit, onLine);
  using Kind = platform::ProgramEnd::Kind;
  switch (end.kind) {
    case Kind::Exited:
      if (end.code != 0) {
        Log(platform::EventLevel::Error,
            named + " ended with exit status " + std::to_string(end.code));
      }
      break;
    case Kind::Signalled:
      Log(platform::EventLevel::Error, named + " was ended by signal " + std::to_string(end.code) +
                                           (end.text.empty() ? "" : " (" + end.text + ")"));
      break;
    case Kind::TimedOut:
      Log(platform::EventLevel::Error,
          named + " ran longer than " + Duration(limits_.timeLimit) + " and was killed");
      break;
    case Kind::Interrupted:
      Log(platform::EventLevel::Warning,
          named + " was still running when the service stopped and was killed");
      break;
    case Kind::NotStarted:
      Log(platform::EventLevel::Error, named + " could not be started: " + end.text);
      break;
  }
}

void ChangeCommand::Log(platform::EventLevel level, const std::string& text) {
  if (!log_) return;
  std::lock_guard lock(logLock_);
  try {
    log_(level, text);
  } catch (...) {
    // The log is the only place to tell; a failing one loses just this entry.
  }
}

std::string ChangeCommand::Named(const ChangeNotice& notice) const {
  return "the change to " + notice.state + " of " + notice.host + " at " + notice.since;
}

}  // namespace monitor
