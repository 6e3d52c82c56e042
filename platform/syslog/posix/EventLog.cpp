#include "platform/syslog/EventLog.h"

#include <dlfcn.h>
#include <sys/uio.h>
#include <syslog.h>
#include <unistd.h>

#include "platform/syslog/common/SystemEventDelivery.h"
#include "platform/syslog/posix/SystemLog.h"

namespace platform {
namespace {

using JournalSendv = int (*)(const struct iovec* iov, int n);

// Loaded once, at the first entry: outside systemd the daemon need not carry libsystemd.
JournalSendv LoadJournal() {
  void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  return reinterpret_cast<JournalSendv>(dlsym(library, "sd_journal_sendv"));
}

int Priority(EventLevel level) {
  switch (level) {
    case EventLevel::Warning:
      return LOG_WARNING;
    case EventLevel::Information:
      return LOG_NOTICE;
    case EventLevel::Error:
      break;
  }
  return LOG_ERR;
}

// False when there is no journal to take it (no library, no journal socket). The library would
// drop an entry without a word where the journal's socket is missing, so that is looked at first.
bool SendToJournal(const std::string& source, int priority, const std::string& text,
                   const std::vector<EventField>& fields) {
  if (access("/run/systemd/journal/socket", F_OK) != 0) return false;
  static const JournalSendv send = LoadJournal();
  if (send == nullptr) return false;
  std::vector<std::string> items = {"MESSAGE=" + text, "PRIORITY=" + std::to_string(priority),
                                    "SYSLOG_IDENTIFIER=" + source, "SYSLOG_FACILITY=3"};
  for (const EventField& field : fields) items.push_back(field.name + "=" + field.value);
  std::vector<iovec> vector;
  for (std::string& item : items) vector.push_back({item.data(), item.size()});
  return send(vector.data(), static_cast<int>(vector.size())) >= 0;
}

// One entry to the journal, else syslog(3), else standard error.
void Deliver(const QueuedEvent& event) {
  std::string plain = PlainEventText(event.text);
  for (const EventField& field : event.fields) {
    if (field.name == kEventDetailField && !field.value.empty()) plain += "\n" + field.value;
  }
  int priority = Priority(event.level);
  if (SendToJournal(event.source, priority, plain, event.fields)) return;
  // syslog(3) drops an entry that no system log takes: the one who ran the program reads it.
  if (!posix::SystemLogListens()) {
    posix::WriteEntryToStandardError(event.source, plain);
    return;
  }
  // syslog keeps one ident per process, and two sources write: each entry opens its own. Only
  // the queue's thread delivers, so no lock is needed around the three.
  openlog(event.source.c_str(), LOG_PID, LOG_DAEMON);
  syslog(priority, "%s", plain.c_str());
  closelog();
}

}  // namespace

EventQueue::Deliver SystemEventDelivery() { return Deliver; }

void ReportSystemNotice(const std::string& source, EventLevel level, const std::string& text,
                        const std::vector<EventField>& fields) {
  ReportSystemEvent(source, level, 0, text, fields);
}

}  // namespace platform
