#pragma once
// ONCHANGE as the monitor's change hook.
#include <functional>
#include <string>

#include "monitor/HostMonitor.h"
#include "platform/service/EventLog.h"

// The hook that runs program at each change, in workingFolder, with log taking the command's
// own entries (a kill, an exit status, a program that cannot start, its output lines).
using ChangeLog = std::function<void(platform::EventLevel level, const std::string& text)>;
monitor::HostMonitor::ChangeHook MakeChangeHook(const std::string& program,
                                                const std::string& workingFolder, ChangeLog log);
