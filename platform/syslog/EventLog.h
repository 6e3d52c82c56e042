#pragma once
// The system's event log: entries of three levels, each with an event ID and, where the system
// keeps them (the journal), fields of their own.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class EventLevel { Error, Warning, Information };

// A field of the entry beside its text, for example QUELT_HOST (journal field names: capitals,
// digits and "_"). The Windows event log keeps no fields: there the event ID tells entries apart.
struct EventField {
  std::string name, value;
};

// A field whose value the Linux system log also says after the text, on a line of its own: what
// the text leaves unsaid (the host, the reason in words). The Windows event log keeps no
// fields, so its text stays as it is.
inline constexpr const char* kEventDetailField = "QUELT_DETAIL";

// Writes one entry under the named event source (not ReportEvent: windows.h makes that a macro).
// It returns at once: a thread of its own delivers the entries in order, so a system log that
// does not read holds up no caller. Beyond 256 waiting entries the newest are dropped, and one
// warning under the last one's source says how many once the rest are delivered. At the
// process's end what still waits gets up to 1 s.
// Windows: RegisterEventSourceA once per source, then ReportEventA of the level's type, category 0,
// the event ID and the text as the one string, byte for byte (the message table shows it). Linux:
// the journal (libsystemd loaded at run time) with MESSAGE, PRIORITY (3 error, 4 warning, 5
// information), SYSLOG_IDENTIFIER = the source and the fields; syslog(3) with the source as ident
// where there is no journal, and "source: text" on stderr where no system log listens. The Linux
// text is plain text: line breaks as LF, none at the end.
void ReportSystemEvent(const std::string& source, EventLevel level, std::uint32_t eventId,
                       const std::string& text, const std::vector<EventField>& fields = {});

// An error entry with event ID 0 whose only string is text.
inline void ReportErrorEvent(const std::string& source, const std::string& text,
                             const std::vector<EventField>& fields = {}) {
  ReportSystemEvent(source, EventLevel::Error, 0, text, fields);
}

// An entry that only a system log of our own takes (Linux: as ReportSystemEvent); the Windows
// event log, whose entries are the ones the service has always made, gets none.
void ReportSystemNotice(const std::string& source, EventLevel level, const std::string& text,
                        const std::vector<EventField>& fields = {});

// The text as the Linux system log gets it: CR LF and a lone CR become LF, and line breaks at
// the end are dropped, so that the journal shows text rather than bytes.
std::string PlainEventText(const std::string& text);

}  // namespace platform
