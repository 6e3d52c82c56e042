// The descriptor's owner: closes it once, hands it on without closing it, and leaves errno as a
// failure path set it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/base/NativeHandle.h"
#include "platform/base/posix/UniqueFd.h"

namespace {

using platform::posix::UniqueFd;

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

TEST(UniqueFd, ClosesWhatItOwnsAndNothingItHandedOn) {
  int fd = -1;
  {
    UniqueFd owner(open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(owner);
    fd = owner.Get();
    UniqueFd moved(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(moved.Get(), fd);
  }
  EXPECT_FALSE(IsOpen(fd));

  UniqueFd kept(open("/dev/null", O_RDONLY | O_CLOEXEC));
  fd = kept.Release();
  EXPECT_FALSE(kept);
  EXPECT_TRUE(IsOpen(fd));
  close(fd);
}

TEST(UniqueFd, ClosingKeepsTheErrorThatCameBefore) {
  UniqueFd owner(open("/dev/null", O_RDONLY | O_CLOEXEC));
  int fd = owner.Get();
  errno = ENOENT;
  owner.Reset();
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_EQ(UniqueFd().Close(), 0);

  // The portable file classes' owner closes through this one, errno kept alike.
  platform::NativeHandle native(open("/dev/null", O_RDONLY | O_CLOEXEC));
  fd = static_cast<int>(native.Get());
  errno = EMLINK;
  native.Reset();
  EXPECT_EQ(errno, EMLINK);
  EXPECT_FALSE(IsOpen(fd));
}

}  // namespace
