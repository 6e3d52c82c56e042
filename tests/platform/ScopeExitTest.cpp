// The scope-exit step runs once on every way out of its scope, an exception's too.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/base/ScopeExit.h"

namespace {

TEST(ScopeExit, RunsOnceOnReturnAndOnException) {
  int runs = 0;
  auto leave = [&runs](bool raise) {
    platform::ScopeExit step([&runs] { ++runs; });
    if (raise) throw std::runtime_error("raised");
  };
  leave(false);
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(leave(true), std::runtime_error);
  EXPECT_EQ(runs, 2);
}

}  // namespace
