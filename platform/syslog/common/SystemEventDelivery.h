#pragma once
// How an entry reaches this platform's system log, called on the queue's thread only.
#include "platform/syslog/common/EventQueue.h"

namespace platform {

// The delivery, owning what it keeps between entries (the registered sources, the journal).
EventQueue::Deliver SystemEventDelivery();

}  // namespace platform
