#include "platform/base/NativeHandle.h"

#include "platform/base/win32/HandleOwners.h"

namespace platform {

void NativeHandleTraits::Close(Handle handle) {
  win32::UniqueHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace platform
