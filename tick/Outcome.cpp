#include "tick/Outcome.h"

#include "logging/writer/LogMessages.h"

namespace tick {
namespace {

constexpr OutcomeWords kWords[kOutcomeCount] = {
    {kEchoReceived, "echo", "echo", "echoes"},
    {kTimeoutOccurred, "timeout", "time-out", "time-outs"},
    {kAddressNotAvailable, "unreachable", "unreachable", "unreachable"},
    {kTtlExceeded, "ttl_exceeded", "TTL exceeded", "TTL exceeded"},
    {kErrorOccurred, "error", "error", "errors"},
    {{}, "failed", "failed attempt", "failed attempts"},
};

}  // namespace

const OutcomeWords& WordsOf(Outcome outcome) { return kWords[static_cast<int>(outcome)]; }

std::optional<Outcome> OutcomeOfLine(std::string_view message) {
  for (int i = 0; i < kOutcomeCount; ++i) {
    if (!kWords[i].line.empty() && message == kWords[i].line) return static_cast<Outcome>(i);
  }
  return std::nullopt;
}

}  // namespace tick
