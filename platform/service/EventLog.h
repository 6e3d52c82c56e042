#pragma once
// The system's event log: error entries only.
#include <string>

namespace platform {

// Writes one error entry whose only string is text, under the named event source
// (Windows: RegisterEventSourceA once per source, then ReportEventA with EVENTLOG_ERROR_TYPE,
// category 0, event ID 0; Linux: syslog(3) at LOG_ERR with the source as ident, or
// "source: text" on stderr where no system log listens).
void ReportErrorEvent(const std::string& source, const std::string& text);

}  // namespace platform
