#pragma once
// The change command's log entries as a test collects them, with waits that end at a deadline.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "monitor/ChangeCommand.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextLines.h"

struct LoggedEntry {
  platform::EventLevel level;
  std::string text;
};

class ChangeLog {
 public:
  monitor::CommandLog Sink() {
    return [this](platform::EventLevel level, const std::string& text) {
      std::lock_guard lock(lock_);
      entries_.push_back({level, text});
      changed_.notify_all();
    };
  }

  // The texts alone, which a failed expectation shows.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& entry : Entries()) texts.push_back(entry.text);
    return texts;
  }

  std::vector<LoggedEntry> Entries() {
    std::lock_guard lock(lock_);
    return entries_;
  }

  // The entries once there are at least count of them, or after a minute.
  std::vector<LoggedEntry> WaitFor(std::size_t count) {
    std::unique_lock lock(lock_);
    changed_.wait_for(lock, std::chrono::seconds(60), [&] { return entries_.size() >= count; });
    return entries_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<LoggedEntry> entries_;
};

// A file's lines without their ends.
inline std::vector<std::string> LinesOf(const std::string& path) {
  return TextLines(ReadAll(path));
}

inline monitor::ChangeNotice Notice(const std::string& host, const std::string& state = "down") {
  return {state, host, "2026-12-20T16:11:37+01:00", 42,
          "Timeout occurred before a response was received"};
}

// Runs program from folder for one change to down of h and, once log holds count entries (or
// after a minute), ends the command; then every entry it gave, those of its end too.
inline std::vector<LoggedEntry> EntriesOfOneRun(ChangeLog& log, const std::string& program,
                                                const std::string& folder, std::size_t count = 1,
                                                monitor::ChangeCommandLimits limits = {}) {
  {
    monitor::ChangeCommand command(program, folder, log.Sink(), limits);
    command.Announce(Notice("h"));
    log.WaitFor(count);
  }
  return log.Entries();
}
