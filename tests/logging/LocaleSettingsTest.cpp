// The locale of the process environment, as the platform reads it: run once per locale, with
// LC_ALL set and QP_EXPECT holding the timestamp of 5 January 2026 13:05:09 in it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "logging/writer/Timestamp.h"

TEST(LocaleSettings, TimestampFollowsTheProcessLocale) {
  const char* expected = std::getenv("QP_EXPECT");
  if (expected == nullptr) GTEST_SKIP() << "run by ctest with LC_ALL and QP_EXPECT set";
  EXPECT_EQ(DateTimeToString({2026, 1, 5, 13, 5, 9, 0}, platform::LocaleFormatSettings()), expected)
      << "LC_ALL=" << std::getenv("LC_ALL");
}
