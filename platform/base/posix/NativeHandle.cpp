#include "platform/base/NativeHandle.h"

#include "platform/base/posix/UniqueFd.h"

namespace platform {

void NativeHandleTraits::Close(Handle handle) { posix::UniqueFd(static_cast<int>(handle)); }

}  // namespace platform
