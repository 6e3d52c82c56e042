/*
 * Scans the arguments for three switches, each led by '-' or '/' and matched whole in either case.
 * Other arguments are passed over, and neither order nor repeats matter.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/ServiceHost.h"

namespace platform {

namespace {

// name must be in capitals, as only the argument's letters are raised: "-Install" matches INSTALL,
// "/INSTALLER" fails on its length.
bool IsSwitch(const std::string& argument, const char* name) {
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return false;
  std::string rest = argument.substr(1);
  std::string wanted = name;
  return rest.size() == wanted.size() &&
         std::equal(rest.begin(), rest.end(), wanted.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

HostSwitches ParseHostSwitches(const std::vector<std::string>& arguments) {
  HostSwitches found;
  for (const std::string& argument : arguments) {
    found.install = found.install || IsSwitch(argument, "INSTALL");
    found.uninstall = found.uninstall || IsSwitch(argument, "UNINSTALL");
    found.silent = found.silent || IsSwitch(argument, "SILENT");
  }
  return found;
}

}  // namespace platform
