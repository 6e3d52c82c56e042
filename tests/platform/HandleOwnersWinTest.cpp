// The owners of Win32 handles: each closes what it holds once, hands a handle on without closing
// it, takes both null and INVALID_HANDLE_VALUE for none, and leaves the last error as a failure
// path set it (the log's opens read it after their owner has let go).
#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

#include "platform/base/NativeHandle.h"
#include "platform/base/win32/HandleOwners.h"

namespace {

using platform::win32::UniqueHandle;

HANDLE NewEvent() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }

bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != 0;
}

TEST(HandleOwners, ClosesWhatItOwnsAndNothingItHandedOn) {
  HANDLE raw = nullptr;
  {
    UniqueHandle owner(NewEvent());
    ASSERT_TRUE(owner);
    raw = owner.Get();
    UniqueHandle moved(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(moved.Get(), raw);
  }
  EXPECT_FALSE(IsOpen(raw));

  UniqueHandle kept(NewEvent());
  raw = kept.Release();
  EXPECT_FALSE(kept);
  EXPECT_TRUE(IsOpen(raw));
  UniqueHandle{raw};
  EXPECT_FALSE(IsOpen(raw));

  EXPECT_FALSE(UniqueHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(platform::win32::UniqueFind(INVALID_HANDLE_VALUE));
}

TEST(HandleOwners, ClosingKeepsTheErrorThatCameBefore) {
  UniqueHandle owner(NewEvent());
  HANDLE raw = owner.Get();
  SetLastError(ERROR_CANT_ACCESS_FILE);
  owner.Reset();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_ACCESS_FILE));
  EXPECT_FALSE(IsOpen(raw));

  platform::NativeHandle native(reinterpret_cast<std::intptr_t>(NewEvent()));
  raw = reinterpret_cast<HANDLE>(native.Get());
  SetLastError(ERROR_ACCESS_DENIED);
  native.Reset();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(IsOpen(raw));
}

}  // namespace
