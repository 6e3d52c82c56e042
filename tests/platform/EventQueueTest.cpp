#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/syslog/common/EventQueue.h"

namespace {

using namespace std::chrono_literals;
using platform::EventLevel;
using platform::EventQueue;
using platform::QueuedEvent;

// A system log that takes entries only while it is open, and remembers what it took. Shared
// with the delivery, which may outlive the queue.
struct StallingLog {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  bool waiting = false;  // a delivery is held at the closed gate
  std::vector<QueuedEvent> taken;

  EventQueue::Deliver Delivery(const std::shared_ptr<StallingLog>& self) {
    return [self](const QueuedEvent& event) {
      std::unique_lock guard(self->lock);
      self->waiting = true;
      self->changed.notify_all();
      self->changed.wait(guard, [&] { return self->open; });
      self->waiting = false;
      self->taken.push_back(event);
      self->changed.notify_all();
    };
  }
  void Open() {
    std::lock_guard guard(lock);
    open = true;
    changed.notify_all();
  }
  bool AwaitHeld() {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, 5s, [&] { return waiting; });
  }
  bool AwaitTaken(std::size_t count) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, 5s, [&] { return taken.size() >= count; });
  }
};

QueuedEvent Entry(const std::string& source, const std::string& text) {
  return {source, EventLevel::Error, 0, text, {}};
}

TEST(EventQueue, DropsWhatAFullQueueCannotHoldAndSaysHowManyOnceItDrains) {
  auto log = std::make_shared<StallingLog>();
  {
    EventQueue queue(log->Delivery(log), 3);
    EXPECT_TRUE(queue.Push(Entry("a", "held")));
    ASSERT_TRUE(log->AwaitHeld());
    for (const char* text : {"1", "2", "3"}) EXPECT_TRUE(queue.Push(Entry("a", text)));
    EXPECT_FALSE(queue.Push(Entry("a", "lost")));
    EXPECT_FALSE(queue.Push(Entry("b", "lost too")));
    log->Open();
    ASSERT_TRUE(log->AwaitTaken(5));
    // A later drop is counted afresh.
    EXPECT_TRUE(queue.Push(Entry("a", "after")));
    ASSERT_TRUE(log->AwaitTaken(6));
  }
  std::vector<std::string> texts;
  for (const QueuedEvent& event : log->taken) texts.push_back(event.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"held", "1", "2", "3", platform::DroppedEventsText(2),
                                             "after"}));
  EXPECT_EQ(platform::DroppedEventsText(2),
            "2 system-log entries were dropped: the system log did not take them in time");
  const QueuedEvent& notice = log->taken[4];
  EXPECT_EQ(notice.source, "b");
  EXPECT_EQ(notice.level, EventLevel::Warning);
  EXPECT_EQ(notice.eventId, 0u);
}

TEST(EventQueue, DeliversWhatIsWaitingAtTheEnd) {
  auto log = std::make_shared<StallingLog>();
  log->Open();
  {
    EventQueue queue(log->Delivery(log));
    for (int i = 0; i < 50; ++i) queue.Push(Entry("a", std::to_string(i)));
  }
  std::lock_guard guard(log->lock);
  ASSERT_EQ(log->taken.size(), 50u);
  EXPECT_EQ(log->taken.back().text, "49");
}

TEST(EventQueue, EndsWithinItsBoundWhenTheSystemLogNeverTakesAnEntry) {
  auto log = std::make_shared<StallingLog>();
  auto started = std::chrono::steady_clock::now();
  {
    EventQueue queue(log->Delivery(log), EventQueue::kCapacity, 200ms);
    queue.Push(Entry("a", "never taken"));
    queue.Push(Entry("a", "waiting"));
    ASSERT_TRUE(log->AwaitHeld());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
  log->Open();  // lets the queue's thread end
  EXPECT_TRUE(log->AwaitTaken(2));
}

}  // namespace
