// Two threads writing through one logger at full speed while a third destroys it.
#include <atomic>
#include <mutex>
#include <regex>
#include <thread>

#include "logging/writer/Logger.h"
#include "tests/logging/LogFixture.h"

namespace {

// A writer holds the gate from its look at the stop flag until its call is inside the logger
// (the logger asks the clock with its mutex held), so that the destroyer, which sets the flag
// through the gate, never frees the logger under a call that has not yet begun.
thread_local std::unique_lock<std::mutex>* gateHeld = nullptr;

TEST(LogConcurrency, LinesStayWholeAndTheClosingLineComesLast) {
  TempFolder folder;
  FixedClock fixed;
  std::string path = folder.PathOf("QUELT.log");
  LocalClock clock = [&fixed] {
    if (gateHeld != nullptr && gateHeld->owns_lock()) gateHeld->unlock();
    return fixed.now;
  };
  auto logger = std::make_unique<TLogger>(path, clock, DottedSettings());
  TLogger* shared = logger.get();
  std::mutex gate;
  bool stop = false;
  std::atomic<int> written{0};

  auto writer = [&](int id) {
    for (int i = 0;; ++i) {
      std::unique_lock<std::mutex> held(gate);
      if (stop) return;
      gateHeld = &held;
      shared->WriteEntry("writer " + std::to_string(id) + " line " + std::to_string(i));
      gateHeld = nullptr;
      ++written;
    }
  };
  std::thread first(writer, 1), second(writer, 2);
  std::thread destroyer([&] {
    while (written.load() < 400) std::this_thread::yield();
    {
      std::lock_guard<std::mutex> held(gate);
      stop = true;
    }
    // A writer's call may still be under way: the destructor waits for it.
    logger.reset();
  });
  destroyer.join();
  first.join();
  second.join();

  std::string log = ReadAll(path);
  ASSERT_GE(log.size(), 2u);
  ASSERT_EQ(log.substr(log.size() - 2), "\r\n");
  const std::regex line(R"(20\.12\.2026 8:05:09 writer ([12]) line (\d+))");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; at < log.size(); at = end + 2) {
    end = log.find("\r\n", at);
    lines.push_back(log.substr(at, end - at));
  }
  ASSERT_GE(lines.size(), 402u);
  EXPECT_EQ(lines.front(), "20.12.2026 8:05:09 Program execute");
  EXPECT_EQ(lines.back(), "20.12.2026 8:05:09 Program exit");
  int next[3] = {0, 0, 0};
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, line)) << "line " << i << ": " << lines[i];
    // Each writer's lines in its own order, none lost before the closing line.
    int id = std::stoi(m[1]);
    EXPECT_EQ(std::stoi(m[2]), next[id]++) << "line " << i;
  }
}

}  // namespace
