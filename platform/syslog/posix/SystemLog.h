#pragma once
// Where the event log's entries go when no system log listens.
#include <string>

namespace platform::posix {

// Whether the system log (syslog's socket or the journal's) takes entries: a chroot or an image
// being built has neither.
bool SystemLogListens();

// The entry on standard error instead, as "source: text" and a line end; text is plain text
// (PlainEventText): LF line breaks, none at the end.
void WriteEntryToStandardError(const std::string& source, const std::string& text);

}  // namespace platform::posix
