#pragma once
// The shape of every owner of a system handle: it holds one, closes it when it goes or is given
// another, and closes nothing it handed on. Each kind of handle is one alias over its traits
// (posix/UniqueFd.h, posix/UniqueDir.h, win32/HandleOwners.h, NativeHandle.h): the traits say
// what an empty owner holds, what counts as held, and how one is closed, keeping the thread's last
// error as it was so that a failure path can close first and report the error that made it fail.
#include <utility>

namespace platform {

template <typename Traits>
class UniqueOwner {
 public:
  using Handle = typename Traits::Handle;

  UniqueOwner() = default;
  explicit UniqueOwner(Handle handle) : handle_(handle) {}
  ~UniqueOwner() { Reset(); }
  UniqueOwner(UniqueOwner&& other) noexcept : handle_(other.Release()) {}
  UniqueOwner& operator=(UniqueOwner&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueOwner(const UniqueOwner&) = delete;
  UniqueOwner& operator=(const UniqueOwner&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return Traits::Held(handle_); }
  // Hands the handle on; this one then owns nothing.
  Handle Release() { return std::exchange(handle_, Traits::Empty()); }
  // Closes the one held and takes handle.
  void Reset(Handle handle = Traits::Empty()) {
    Handle old = std::exchange(handle_, handle);
    if (Traits::Held(old)) Traits::Close(old);
  }

 private:
  Handle handle_ = Traits::Empty();
};

}  // namespace platform
