#include "platform/syslog/common/EventQueue.h"

#include <optional>
#include <thread>
#include <utility>

namespace platform {

std::string DroppedEventsText(std::size_t count) {
  return std::to_string(count) + " system-log " + (count == 1 ? "entry was" : "entries were") +
         " dropped: the system log did not take them in time";
}

struct EventQueue::State {
  Deliver deliver;
  std::size_t capacity;
  std::mutex lock;
  std::condition_variable queued;  // an entry queued, or the queue closing
  std::condition_variable idle;    // nothing left to deliver
  std::deque<QueuedEvent> entries;
  std::size_t dropped = 0;
  std::string droppedSource;  // the source of the last entry dropped: the count goes under it
  bool delivering = false;
  bool closing = false;

  bool Idle() const { return entries.empty() && dropped == 0 && !delivering; }
};

EventQueue::EventQueue(Deliver deliver, std::size_t capacity, std::chrono::milliseconds drainBound)
    : state_(std::make_shared<State>()), drainBound_(drainBound) {
  state_->deliver = std::move(deliver);
  state_->capacity = capacity;
  // Detached: the process may end while the system log holds it in a call that never returns.
  std::thread([state = state_] { Work(state); }).detach();
}

EventQueue::~EventQueue() {
  std::unique_lock lock(state_->lock);
  state_->closing = true;
  state_->queued.notify_one();
  state_->idle.wait_for(lock, drainBound_, [this] { return state_->Idle(); });
}

bool EventQueue::Push(QueuedEvent event) {
  {
    std::lock_guard lock(state_->lock);
    if (state_->entries.size() >= state_->capacity) {
      ++state_->dropped;
      state_->droppedSource = std::move(event.source);
      return false;
    }
    state_->entries.push_back(std::move(event));
  }
  state_->queued.notify_one();
  return true;
}

void EventQueue::Work(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->lock);
  for (;;) {
    state->queued.wait(lock, [&] { return state->closing || !state->entries.empty(); });
    if (state->entries.empty()) {
      state->idle.notify_all();
      return;  // closing, and nothing left
    }
    QueuedEvent next = std::move(state->entries.front());
    state->entries.pop_front();
    // Once the queue has drained, one entry says how many were lost meanwhile.
    std::optional<QueuedEvent> notice;
    if (state->entries.empty() && state->dropped > 0) {
      notice = QueuedEvent{std::move(state->droppedSource),
                           EventLevel::Warning,
                           0,
                           DroppedEventsText(state->dropped),
                           {}};
      state->dropped = 0;
    }
    state->delivering = true;
    lock.unlock();
    for (const QueuedEvent* entry : {&next, notice ? &*notice : nullptr}) {
      if (entry == nullptr) continue;
      try {
        state->deliver(*entry);
      } catch (...) {
        // The system log is where failures go: nowhere is left to tell of its own.
      }
    }
    lock.lock();
    state->delivering = false;
    if (state->Idle()) state->idle.notify_all();
  }
}

}  // namespace platform
