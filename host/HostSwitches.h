#pragma once
// The command-line switches of the service executable.
#include <string>
#include <vector>

namespace host {

// Which of the switches the command line holds ("-" or "/" and the whole rest, any case).
struct HostSwitches {
  bool install = false;
  bool uninstall = false;
  bool silent = false;
};
HostSwitches ParseHostSwitches(const std::vector<std::string>& arguments);

}  // namespace host
