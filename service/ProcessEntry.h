#pragma once
// The process entry's guard and the text of its exception box.
#include <exception>
#include <initializer_list>
#include <string>

#include "host/ServiceHost.h"

// "Exception %s in module %s at %p." CR LF, the message with a full stop unless it is empty or
// has one, CR LF. A thrown object that is no Exception counts as an Exception without message.
// faultAddress is the best knowledge of where it was raised: the step that was running.
std::string ExceptionBoxText(std::exception_ptr error, const void* faultAddress);

using HostStep = void (*)(TServiceApplication& Application);

// Runs the steps in order inside one guard; whatever leaves them is shown in the exception box.
// Returns the host's exit code, also after an exception (0 unless what raised it was a failed
// start, install or uninstall).
int RunGuarded(TServiceApplication& Application, std::initializer_list<HostStep> steps);
