#include <gtest/gtest.h>

#include "platform/syslog/EventLog.h"

namespace {

// The socket errors' texts end in CR LF and system texts hold one inside: the journal gets line
// breaks as LF and none at the end, with every word and number kept.
TEST(PlainEventText, TurnsLineEndsIntoLineBreaksAndDropsTheLastOnes) {
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"Socket Error # 11001\r\n", "Socket Error # 11001"},
      {"System Error.  Code: 5.\r\nAccess denied.", "System Error.  Code: 5.\nAccess denied."},
      {"a\rb\n\r\n", "a\nb"},
      {"no line end", "no line end"},
      {"\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PlainEventText(c.text), c.plain) << c.text;
}

}  // namespace
