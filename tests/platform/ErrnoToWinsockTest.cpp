// POSIX errors and resolver results in the Winsock numbering, so messages read as on Windows.
#include <gtest/gtest.h>

#include <netdb.h>
#include <cerrno>
#include "platform/net/posix/ErrnoToWinsock.h"

namespace {

TEST(ErrnoToWinsock, MapsTheSocketErrors) {
  struct Case {
    int error;
    int code;
  } cases[] = {
      {EACCES, 10013},      {EPERM, 10013},     {EMSGSIZE, 10040},     {ENETDOWN, 10050},
      {ENETUNREACH, 10051}, {ETIMEDOUT, 10060}, {EHOSTUNREACH, 10065}, {EINTR, 10004},
      {EBADF, 10009},       {EINVAL, 10022},    {ENOBUFS, 10055},      {ENOTEMPTY, 10066},
      {EIO, EIO},  // no Winsock counterpart: passed on
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::posix::WinsockFromErrno(c.error), c.code) << c.error;
}

TEST(ErrnoToWinsock, MapsTheResolverResults) {
  using platform::posix::WinsockFromResolver;
  EXPECT_EQ(WinsockFromResolver(EAI_NONAME, 0), 11001);
  EXPECT_EQ(WinsockFromResolver(EAI_AGAIN, 0), 11002);
  EXPECT_EQ(WinsockFromResolver(EAI_FAIL, 0), 11003);
  EXPECT_EQ(WinsockFromResolver(EAI_MEMORY, 0), 10055);
  EXPECT_EQ(WinsockFromResolver(EAI_SYSTEM, ENETUNREACH), 10051);
}

}  // namespace
