#include "platform/syslog/EventLog.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "platform/base/win32/HandleOwners.h"
#include "platform/syslog/common/SystemEventDelivery.h"

namespace platform {
namespace {

// Each source is registered on its first entry and kept until process exit, so a tick that fails
// every second does not register a new source every second.
class EventSources {
 public:
  HANDLE Get(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto found = sources_.find(name);
    if (found != sources_.end()) return found->second.Get();
    HANDLE handle = RegisterEventSourceA(nullptr, name.c_str());
    if (handle == nullptr) return nullptr;  // not kept: a later entry tries again
    return sources_.emplace(name, win32::UniqueEventSource(handle)).first->second.Get();
  }

 private:
  std::mutex mutex_;
  std::map<std::string, win32::UniqueEventSource> sources_;
};

WORD EventType(EventLevel level) {
  switch (level) {
    case EventLevel::Warning:
      return EVENTLOG_WARNING_TYPE;
    case EventLevel::Information:
      return EVENTLOG_INFORMATION_TYPE;
    case EventLevel::Error:
      break;
  }
  return EVENTLOG_ERROR_TYPE;
}

}  // namespace

EventQueue::Deliver SystemEventDelivery() {
  // Owned by the delivery, which the queue keeps as long as its thread runs.
  return [sources = std::make_shared<EventSources>()](const QueuedEvent& event) {
    HANDLE handle = sources->Get(event.source);
    if (handle == nullptr) return;  // the event log is where failures go; nowhere is left to tell
    const char* strings[] = {event.text.c_str()};
    ReportEventA(handle, EventType(event.level), 0, event.eventId, nullptr, 1, 0, strings, nullptr);
  };
}

void ReportSystemNotice(const std::string&, EventLevel, const std::string&,
                        const std::vector<EventField>&) {}

}  // namespace platform
