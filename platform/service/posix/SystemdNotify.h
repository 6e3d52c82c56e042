#pragma once
#include <string>

namespace platform {

// Sends one state message to systemd through sd_notify when NOTIFY_SOCKET is set, and nothing
// otherwise. Returns 0 or an errno value.
int NotifySystemd(const std::string& state);

}  // namespace platform
