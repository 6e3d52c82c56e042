#include "monitor/Metrics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "tick/Outcome.h"

namespace monitor {
namespace {

// A count of units as a decimal with that many places, without trailing zeros: 1500 µs in
// seconds is "0.0015". Exact, unlike a double's shortest form.
std::string Decimal(std::int64_t units, int places) {
  bool negative = units < 0;
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  std::uint64_t scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  std::string fraction = std::to_string(magnitude % scale);
  fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / scale);
  return fraction.empty() ? text : text + "." + fraction;
}

std::string Seconds(std::chrono::microseconds value) { return Decimal(value.count(), 6); }

// Bounds in seconds above this are taken for typing errors (and would overflow microseconds).
constexpr double kLargestBoundSeconds = 1e6;

std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One bound in seconds as microseconds, or none.
std::optional<std::int64_t> BoundMicroseconds(std::string_view text) {
  text = Trimmed(text);
  double seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(seconds) || seconds > kLargestBoundSeconds)
    return std::nullopt;
  std::int64_t microseconds = std::llround(seconds * 1e6);
  if (microseconds < 1) return std::nullopt;
  return microseconds;
}

// The length of the UTF-8 sequence at text[i], or 0 where none starts.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
  auto lead = static_cast<unsigned char>(text[i]);
  // 0x80 to 0xc1 start nothing: they are continuation bytes or leads of overlong two-byte forms;
  // 0xf5 and up would pass U+10FFFF.
  std::size_t length = lead < 0x80   ? 1
                       : lead < 0xc2 ? 0
                       : lead < 0xe0 ? 2
                       : lead < 0xf0 ? 3
                       : lead < 0xf5 ? 4
                                     : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return 0;
  }
  // For a one-byte sequence at the end this reads the string's terminating null, which the
  // language allows; no test below matches an ASCII lead.
  auto second = static_cast<unsigned char>(text[i + 1]);
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) ||
      (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90))
    return 0;
  return length;
}

class Writer {
 public:
  explicit Writer(const std::string& host) : host_("host=\"" + EscapedLabelValue(host) + "\"") {}

  void Family(const char* name, const char* type, const char* help) {
    text_ += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
  }
  // labels follows the host label directly, so a non-empty one must start with a comma.
  void Sample(const std::string& name, const std::string& value, const std::string& labels = {}) {
    text_ += name + "{" + host_ + labels + "} " + value + "\n";
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string host_;
  std::string text_;
};

}  // namespace

const std::vector<std::int64_t>& DefaultRttBounds() {
  static const std::vector<std::int64_t> bounds = [] {
    std::vector<std::int64_t> b;
    for (int k = 0; k <= 64; ++k) b.push_back(std::llround(100 * std::exp2(k / 4.0)));
    return b;
  }();
  return bounds;
}

std::optional<std::vector<std::int64_t>> ParseRttBounds(const std::string& text) {
  std::vector<std::int64_t> bounds;
  std::string_view rest = text;
  for (;;) {
    std::size_t comma = rest.find(',');
    std::optional<std::int64_t> bound = BoundMicroseconds(rest.substr(0, comma));
    if (!bound || (!bounds.empty() && *bound <= bounds.back())) return std::nullopt;
    bounds.push_back(*bound);
    if (comma == std::string_view::npos) return bounds;
    rest.remove_prefix(comma + 1);
  }
}

void Metrics::SetRttBounds(std::vector<std::int64_t> bounds) {
  rttBounds = std::move(bounds);
  rttBuckets.assign(rttBounds.size(), 0);
}

void Metrics::Count(Outcome outcome, std::int64_t outcomeMs, std::chrono::microseconds roundTrip) {
  ++probes;
  ++outcomes[static_cast<int>(outcome)];
  lastProbeMs = outcomeMs;
  if (outcome != Outcome::Echo) return;
  // The first bucket whose bound is not below the round trip.
  auto bucket = std::lower_bound(rttBounds.begin(), rttBounds.end(), roundTrip.count());
  if (bucket != rttBounds.end()) ++rttBuckets[bucket - rttBounds.begin()];
  ++rttCount;
  rttSumMicroseconds += roundTrip.count();
  lastRtt = roundTrip;
}

std::string EscapedLabelValue(const std::string& value) {
  std::string escaped;
  for (std::size_t i = 0; i < value.size();) {
    std::size_t length = Utf8Length(value, i);
    if (length == 0) {
      escaped += "\xEF\xBF\xBD";
      // Only one byte is skipped, so that reading picks up again at the next valid lead: E2 82
      // followed by "a" gives two replacements and the "a".
      ++i;
      continue;
    }
    char c = value[i];
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '"') {
      escaped += "\\\"";
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped.append(value, i, length);
    }
    i += length;
  }
  return escaped;
}

std::string MetricsText(const Metrics& m) {
  Writer w(m.host);
  w.Family("quelt_ping_up", "gauge", "Whether the host is up (1) or down (0) by its thresholds.");
  w.Sample("quelt_ping_up", m.up ? "1" : "0");
  w.Family("quelt_ping_probes_total", "counter", "Ticks since the service started.");
  w.Sample("quelt_ping_probes_total", std::to_string(m.probes));
  w.Family("quelt_ping_outcomes_total", "counter", "Ticks since the service started, by outcome.");
  for (int i = 0; i < kOutcomeCount; ++i) {
    w.Sample("quelt_ping_outcomes_total", std::to_string(m.outcomes[i]),
             std::string(",outcome=\"") + tick::WordsOf(static_cast<Outcome>(i)).label + "\"");
  }
  w.Family("quelt_ping_rtt_seconds", "histogram",
           "Round trips of the echoes, from the send to the arrival.");
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i < m.rttBounds.size(); ++i) {
    cumulative += m.rttBuckets[i];
    w.Sample("quelt_ping_rtt_seconds_bucket", std::to_string(cumulative),
             ",le=\"" + Decimal(m.rttBounds[i], 6) + "\"");
  }
  w.Sample("quelt_ping_rtt_seconds_bucket", std::to_string(m.rttCount), ",le=\"+Inf\"");
  w.Sample("quelt_ping_rtt_seconds_sum", Seconds(std::chrono::microseconds(m.rttSumMicroseconds)));
  w.Sample("quelt_ping_rtt_seconds_count", std::to_string(m.rttCount));
  if (m.lastRtt) {
    w.Family("quelt_ping_last_rtt_seconds", "gauge", "The round trip of the last echo.");
    w.Sample("quelt_ping_last_rtt_seconds", Seconds(*m.lastRtt));
  }
  w.Family("quelt_ping_state_changes_total", "counter",
           "Changes between up and down since the service started.");
  w.Sample("quelt_ping_state_changes_total", std::to_string(m.stateChanges));
  w.Family("quelt_ping_state_since_seconds", "gauge",
           "Unix time of the current state's first tick, or of the start.");
  w.Sample("quelt_ping_state_since_seconds", Decimal(m.stateSinceMs, 3));
  w.Family("quelt_ping_last_probe_seconds", "gauge", "Unix time of the last tick's outcome.");
  w.Sample("quelt_ping_last_probe_seconds", Decimal(m.lastProbeMs, 3));
  w.Family("quelt_ping_interval_seconds", "gauge", "The interval between ticks.");
  w.Sample("quelt_ping_interval_seconds", Decimal(m.intervalMs, 3));
  w.Family("quelt_ping_timeout_seconds", "gauge", "The longest wait for a tick's answer.");
  w.Sample("quelt_ping_timeout_seconds", Decimal(m.timeoutMs, 3));
  return w.Take();
}

}  // namespace monitor
