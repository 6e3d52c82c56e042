#pragma once
// The monitor's figures since the service started, and their Prometheus text format (0.0.4) for
// the textfile collectors of node_exporter and windows_exporter.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "monitor/HostState.h"

namespace monitor {

// The round-trip histogram's default upper bounds in microseconds, before +Inf: 0.0001 s times
// 2^(k/4) up to 6.5536 s, each to the microsecond. Fine enough that histogram_quantile's estimate
// of a steady round trip's median and 95th percentile is within 20 % of it from 0.5 ms to 2 s;
// every fourth bound is one of 0.0001 s doubling.
const std::vector<std::int64_t>& DefaultRttBounds();

// BUCKETS of [MONITOR]: upper bounds in seconds, separated by commas (blanks around each
// allowed), as decimals or in exponent form, each a microsecond or more, in ascending order.
// None for a list that breaks any of these: it is taken whole or not at all.
std::optional<std::vector<std::int64_t>> ParseRttBounds(const std::string& text);

struct Metrics {
  std::string host;  // as configured, in UTF-8; escaped when written
  bool up = true;
  std::uint64_t probes = 0;
  std::array<std::uint64_t, kOutcomeCount> outcomes{};       // by Outcome
  std::vector<std::int64_t> rttBounds = DefaultRttBounds();  // ascending, in microseconds
  std::vector<std::uint64_t> rttBuckets = std::vector<std::uint64_t>(rttBounds.size());
  // echoes per bucket of rttBounds, not cumulative; one above the last is in rttCount only
  std::uint64_t rttCount = 0;
  std::int64_t rttSumMicroseconds = 0;
  std::optional<std::chrono::microseconds> lastRtt;  // none before the first echo
  std::uint64_t stateChanges = 0;
  std::int64_t stateSinceMs = 0;  // Unix times in milliseconds
  std::int64_t lastProbeMs = 0;
  std::uint32_t intervalMs = 0;
  std::uint32_t timeoutMs = 0;

  // Takes other bounds, with no echo counted in any bucket.
  void SetRttBounds(std::vector<std::int64_t> bounds);
  // Counts one tick whose outcome came at outcomeMs; the round trip only for an echo.
  void Count(Outcome outcome, std::int64_t outcomeMs, std::chrono::microseconds roundTrip);
};

// The exposition: every family with # HELP and # TYPE, the label host on every series, LF line
// ends, a final newline, no timestamps.
std::string MetricsText(const Metrics& metrics);

// A label value as the text format escapes it (backslash, double quote, line feed), with bytes
// that are no UTF-8 replaced by U+FFFD.
std::string EscapedLabelValue(const std::string& value);

}  // namespace monitor
