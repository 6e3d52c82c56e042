// The tick's outcome read back from its log line, and the two forms of a duration.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tick/DurationText.h"
#include "tick/Outcome.h"

namespace {

using tick::Outcome;

// The report counts what the service wrote: every outcome line must read back as its outcome,
// and each label and name must tell the outcomes apart.
TEST(TickOutcome, EachLineReadsBackAsItsOutcomeAndNoWordIsShared) {
  std::set<std::string> labels, names;
  for (int i = 0; i < tick::kOutcomeCount; ++i) {
    const auto outcome = static_cast<Outcome>(i);
    const tick::OutcomeWords& words = tick::WordsOf(outcome);
    SCOPED_TRACE(words.label);
    labels.insert(words.label);
    names.insert(words.one);
    if (outcome == Outcome::Failed) {
      EXPECT_TRUE(words.line.empty());
    } else {
      EXPECT_EQ(tick::OutcomeOfLine(words.line), outcome);
    }
  }
  EXPECT_EQ(labels.size(), std::size_t{tick::kOutcomeCount});
  EXPECT_EQ(names.size(), std::size_t{tick::kOutcomeCount});
  for (const char* other :
       {"", "Program exit", "Odesilam echo: 127.0.0.1", "An Echo was received "})
    EXPECT_EQ(tick::OutcomeOfLine(other), std::nullopt) << other;
}

TEST(DurationText, SaysTheDurationInEitherForm) {
  struct Case {
    std::int64_t seconds;
    const char* words;
    const char* clock;
  } cases[] = {{0, "0 s", "0:00:00"},
               {45, "45 s", "0:00:45"},
               {125, "2 min 5 s", "0:02:05"},
               {3605, "1 h 0 min 5 s", "1:00:05"},
               {97389, "1 d 3 h 3 min 9 s", "27:03:09"},
               {273600, "3 d 4 h 0 min 0 s", "76:00:00"},
               {-3, "0 s", "0:00:00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(tick::DurationText(c.seconds, tick::DurationForm::Words), c.words);
    EXPECT_EQ(tick::DurationText(c.seconds, tick::DurationForm::Clock), c.clock);
  }
}

}  // namespace
