#pragma once
// Follows a log that another process writes: every complete line added after a given offset is
// handed on, without its CR LF. A log that became shorter, or whose first bytes changed, was
// rotated or replaced: the rest of the old one is read from its rotated name when it is there,
// and following goes on from the start of the new one. Lines are handed on as a viewer shows
// them (ShownText): NUL runs end a line, very long lines come cut. Only a regular file at the
// log's name (or a rotated one's) is read, on every look: a link there is never followed, and a
// FIFO or device never holds a look up.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "logging/readers/ShownText.h"
#include "platform/files/SharedRead.h"

class LogFollower {
 public:
  using LineEvent = std::function<void(const std::string& line)>;

  // The log's current size, or 0 when there is none.
  static std::uint64_t EndOf(const std::string& path);

  LogFollower(std::string path, std::uint64_t start, LineEvent onLine);
  ~LogFollower();  // stops following
  LogFollower(const LogFollower&) = delete;
  LogFollower& operator=(const LogFollower&) = delete;

  // Looks once: hands on the lines completed since the last look.
  void Poll();

  // Polls on a thread of its own, every period, until destruction.
  void Start(std::chrono::milliseconds period);

 private:
  bool SameLog(platform::SharedReadFile& log, std::uint64_t size);
  void ReadOn(platform::SharedReadFile& log, std::uint64_t size);
  void FinishRotated(const std::string& head);
  std::vector<std::string> RotatedNames() const;
  void Deliver(const char* bytes, std::size_t count);

  std::string path_;
  std::uint64_t offset_;  // bytes handed on, or held in pending_
  bool looked_ = false;   // the log has been opened at least once
  std::string head_;      // the first bytes of the log being followed
  ShownText shown_;       // what is shown of the bytes read
  std::string pending_;   // the start of a line whose end has not been written yet, as shown
  LineEvent onLine_;

  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread poller_;
};
