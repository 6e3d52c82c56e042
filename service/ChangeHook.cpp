/*
 * Wraps one shared command object in a change hook: each announcement is repacked and passed to
 * the command, and the command's own entries come back through log with their level translated.
 */
#include "service/ChangeHook.h"

#include <memory>

#include "monitor/ChangeCommand.h"

namespace {

platform::EventLevel EventLevelOf(monitor::CommandLogLevel level) {
  switch (level) {
    case monitor::CommandLogLevel::Warning:
      return platform::EventLevel::Warning;
    case monitor::CommandLogLevel::Information:
      return platform::EventLevel::Information;
    case monitor::CommandLogLevel::Error:
      break;
  }
  // Error and any value outside the enumerators end here, so every input yields a level.
  return platform::EventLevel::Error;
}

}  // namespace

monitor::HostMonitor::ChangeHook MakeChangeHook(const std::string& program,
                                                const std::string& workingFolder, ChangeLog log) {
  // Shared with every copy of the hook, and gone with the monitor that holds it.
  auto command = std::make_shared<monitor::ChangeCommand>(
      program, workingFolder, [log](monitor::CommandLogLevel level, const std::string& text) {
        log(EventLevelOf(level), text);
      });
  return [command](const monitor::ChangeAnnouncement& change) {
    // The braces fill by position, so this order must match the members of the parameter's type.
    command->Announce(
        {change.state, change.host, change.since, change.previousSeconds, change.outcome});
  };
}
