#pragma once
// The entries on their way to the system log: a bounded queue that a thread of its own
// delivers, so that whoever writes an entry (a tick, the change command) never waits for a
// system log that reads slowly or not at all.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/syslog/EventLog.h"

namespace platform {

struct QueuedEvent {
  std::string source;
  EventLevel level = EventLevel::Error;
  std::uint32_t eventId = 0;
  std::string text;
  std::vector<EventField> fields;
};

// The text of the entry that follows a drop once the queue has room again.
std::string DroppedEventsText(std::size_t count);

class EventQueue {
 public:
  using Deliver = std::function<void(const QueuedEvent&)>;

  // Entries waiting beyond this are dropped and counted.
  static constexpr std::size_t kCapacity = 256;
  // How long the destructor lets the thread deliver what is still waiting.
  static constexpr std::chrono::milliseconds kDrainBound{1000};

  explicit EventQueue(Deliver deliver, std::size_t capacity = kCapacity,
                      std::chrono::milliseconds drainBound = kDrainBound);
  // Waits until everything queued is delivered, but no longer than drainBound: a system log
  // that never reads keeps its thread, never the one that ends the process.
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Queues the entry and returns at once; false when the queue was full and it was dropped.
  bool Push(QueuedEvent event);

 private:
  struct State;
  static void Work(const std::shared_ptr<State>& state);

  // Shared with the thread, which may outlive the queue when the system log never returns.
  std::shared_ptr<State> state_;
  std::chrono::milliseconds drainBound_;
};

}  // namespace platform
