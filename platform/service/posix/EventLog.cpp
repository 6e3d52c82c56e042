#include "platform/service/EventLog.h"

#include <syslog.h>

#include <mutex>

#include "platform/service/posix/SystemLog.h"

namespace platform {

void ReportErrorEvent(const std::string& source, const std::string& text) {
  // syslog(3) drops an entry that no system log takes: the one who ran the program reads it.
  if (!posix::SystemLogListens()) {
    posix::WriteEntryToStandardError(source, text);
    return;
  }
  // syslog keeps one ident per process, and two sources write: each entry opens its own.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  openlog(source.c_str(), LOG_PID, LOG_DAEMON);
  syslog(LOG_ERR, "%s", text.c_str());
  closelog();
}

}  // namespace platform
