#include "platform/syslog/EventLog.h"

#include <dlfcn.h>
#include <sys/uio.h>
#include <syslog.h>
#include <unistd.h>

#include <mutex>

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

}  // namespace

void ReportSystemEvent(const std::string& source, EventLevel level, std::uint32_t,
                       const std::string& text, const std::vector<EventField>& fields) {
  std::string plain = PlainEventText(text);
  for (const EventField& field : fields) {
    if (field.name == kEventDetailField && !field.value.empty()) plain += "\n" + field.value;
  }
  int priority = Priority(level);
  if (SendToJournal(source, priority, plain, fields)) return;
  // syslog(3) drops an entry that no system log takes: the one who ran the program reads it.
  if (!posix::SystemLogListens()) {
    posix::WriteEntryToStandardError(source, plain);
    return;
  }
  // syslog keeps one ident per process, and two sources write: each entry opens its own.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  openlog(source.c_str(), LOG_PID, LOG_DAEMON);
  syslog(priority, "%s", plain.c_str());
  closelog();
}

}  // namespace platform
