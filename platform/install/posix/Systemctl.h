#pragma once
// systemctl, run without a shell, for the install steps that systemd must hear of.
#include <string>
#include <vector>

namespace platform::posix {

// Whether systemd runs this system and systemctl is at hand.
bool SystemdReachable();

// Runs systemctl with the arguments; an EOSError that names the step and carries systemctl's
// complaint when it fails.
void RunSystemctl(const std::vector<std::string>& arguments);

}  // namespace platform::posix
