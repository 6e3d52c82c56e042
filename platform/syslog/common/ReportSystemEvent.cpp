#include "platform/syslog/EventLog.h"
#include "platform/syslog/common/EventQueue.h"
#include "platform/syslog/common/SystemEventDelivery.h"

namespace platform {

void ReportSystemEvent(const std::string& source, EventLevel level, std::uint32_t eventId,
                       const std::string& text, const std::vector<EventField>& fields) {
  // Made at the first entry; at the process's end it delivers what is still waiting, within
  // its bound.
  static EventQueue queue(SystemEventDelivery());
  queue.Push({source, level, eventId, text, fields});
}

}  // namespace platform
