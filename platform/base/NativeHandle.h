#pragma once
// The owner of the system's handle behind a portable class (a file, a folder opened to write
// into): a descriptor on Linux, a kernel HANDLE on Windows, kept as a number so that the class's
// header needs neither system's. It closes through that kind's own owner.
#include <cstdint>

#include "platform/base/UniqueOwner.h"

namespace platform {

struct NativeHandleTraits {
  using Handle = std::intptr_t;
  static constexpr Handle Empty() { return -1; }
  static constexpr bool Held(Handle handle) { return handle != -1; }
  static void Close(Handle handle);  // per platform
};
using NativeHandle = UniqueOwner<NativeHandleTraits>;

}  // namespace platform
