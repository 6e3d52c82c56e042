#include "platform/files/ClosedPipes.h"

namespace platform {

// A write to a closed pipe fails with ERROR_NO_DATA, which the C runtime gives as EPIPE.
void FailWritesToClosedPipes() {}

}  // namespace platform
