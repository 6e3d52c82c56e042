#pragma once
// The monitor's figures since the service started, and their Prometheus text format (0.0.4) for
// the textfile collectors of node_exporter and windows_exporter.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "monitor/HostState.h"

namespace monitor {

// The round-trip histogram's upper bounds: 0.0001 s doubling up to 6.5536 s, then +Inf.
inline constexpr int kRttBuckets = 17;
inline constexpr std::int64_t kFirstBucketMicroseconds = 100;

struct Metrics {
  std::string host;  // as configured, in UTF-8; escaped when written
  bool up = true;
  std::uint64_t probes = 0;
  std::array<std::uint64_t, kOutcomeCount> outcomes{};  // by Outcome
  std::array<std::uint64_t, kRttBuckets> rttBuckets{};  // echoes per bucket, not cumulative
  std::uint64_t rttCount = 0;
  std::int64_t rttSumMicroseconds = 0;
  std::optional<std::chrono::microseconds> lastRtt;  // none before the first echo
  std::uint64_t stateChanges = 0;
  std::int64_t stateSinceMs = 0;  // Unix times in milliseconds
  std::int64_t lastProbeMs = 0;
  std::uint32_t intervalMs = 0;

  // Counts one tick; the round trip only for an echo.
  void Count(Outcome outcome, std::int64_t tickMs, std::chrono::microseconds roundTrip);
};

// The exposition: every family with # HELP and # TYPE, the label host on every series, LF line
// ends, a final newline, no timestamps.
std::string MetricsText(const Metrics& metrics);

// A label value as the text format escapes it (backslash, double quote, line feed), with bytes
// that are no UTF-8 replaced by U+FFFD.
std::string EscapedLabelValue(const std::string& value);

}  // namespace monitor
