#pragma once
// What one tick ended with, and the words for it in each place that tells of it: the log's
// outcome line, the metrics' label and the report's names.
#include <optional>
#include <string_view>

namespace tick {

// Everything but an echo is a miss. A failed attempt is a tick whose probe raised: it has no
// outcome line.
enum class Outcome { Echo, Timeout, Unreachable, TtlExceeded, Error, Failed };
inline constexpr int kOutcomeCount = 6;

struct OutcomeWords {
  std::string_view line;  // the outcome line of the log; empty for a failed attempt
  const char* label;      // the label value of the metrics
  const char* one;        // the report's name for one tick
  const char* many;       // and for several
};

const OutcomeWords& WordsOf(Outcome outcome);

// The outcome whose line of the log message is; none for any other message.
std::optional<Outcome> OutcomeOfLine(std::string_view message);

}  // namespace tick
