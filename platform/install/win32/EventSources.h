#pragma once
// The event sources of the installed service in the registry, so that event viewers find the
// message table (platform/syslog/win32/EventMessages.mc) for its entries.
#include <string>
#include <vector>

namespace platform {

// Registers each source in the Application log with messageFile as its EventMessageFile and
// errors, warnings and information as its TypesSupported. All or nothing: on a failure the keys
// this call created are removed again and an EOSError with the registry's code leaves.
void RegisterEventSources(const std::vector<std::string>& names, const std::string& messageFile);

// Removes the sources' keys; a source that is not registered is no error. EOSError on the first
// key that cannot be removed, after the others have been tried.
void UnregisterEventSources(const std::vector<std::string>& names);

}  // namespace platform
