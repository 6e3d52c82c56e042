#include "service/ChangeHook.h"

// Built where the change command is not part of the tree: ONCHANGE then runs nothing.
monitor::HostMonitor::ChangeHook MakeChangeHook(const std::string&, const std::string&, ChangeLog) {
  return {};
}
