/*
 * Ignores SIGPIPE for the whole process; programs started by exec inherit this.
 */
#include "platform/files/ClosedPipes.h"

#include <csignal>

namespace platform {

void FailWritesToClosedPipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace platform
