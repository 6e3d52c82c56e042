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
  // With install: the service is installed disabled (an upgrade that keeps the administrator's
  // choice installs it so again).
  bool disabled = false;
};
HostSwitches ParseHostSwitches(const std::vector<std::string>& arguments);

// main's arguments after the program name (none when even that is missing). On Windows the C
// run time has split GetCommandLineA by the system's quoting rules already.
std::vector<std::string> MainArguments(int argc, char** argv);

}  // namespace host
