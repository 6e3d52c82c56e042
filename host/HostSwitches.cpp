#include <string>
#include <string_view>
#include <vector>

#include "host/HostSwitches.h"

#include "platform/base/SameText.h"

namespace host {

namespace {

bool IsSwitch(const std::string& argument, const char* name) {
  // A lone "-" or "/" names no switch; "/install" passes and leaves "install" to compare.
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return false;
  return platform::SameTextAscii(std::string_view(argument).substr(1), name);
}

}  // namespace

HostSwitches ParseHostSwitches(const std::vector<std::string>& arguments) {
  HostSwitches found;
  for (const std::string& argument : arguments) {
    found.install = found.install || IsSwitch(argument, "INSTALL");
    found.uninstall = found.uninstall || IsSwitch(argument, "UNINSTALL");
    found.silent = found.silent || IsSwitch(argument, "SILENT");
    found.disabled = found.disabled || IsSwitch(argument, "DISABLED");
  }
  return found;
}

std::vector<std::string> MainArguments(int argc, char** argv) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace host
