#include "monitor/HostMonitor.h"

#include "monitor/IsoTime.h"
#include "monitor/MetricsFile.h"
#include "platform/files/TextEncoding.h"
#include "tick/DurationText.h"

namespace monitor {

std::vector<platform::EventField> HostFields(const std::string& host) {
  return {{"QUELT_HOST", host}};
}

// One miss reads "1 tick.", three read "3 ticks in a row."
std::string DownText(const std::string& host, const std::string& since, int misses) {
  return "The host " + host + " is down: no echo since " + since + ", " + std::to_string(misses) +
         (misses == 1 ? " tick." : " ticks in a row.");
}

std::string UpText(const std::string& host, const std::string& since, std::int64_t downSeconds) {
  return "The host " + host + " is up again since " + since + ", after " +
         tick::DurationText(downSeconds, tick::DurationForm::Words) + " down.";
}

namespace {

// A variable's value of one line: each run of line breaks (a system text's CR LF) one blank.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    bool lineBreak = c == '\r' || c == '\n';
    if (!lineBreak) {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

HostMonitor::HostMonitor(MonitorSettings settings, std::string host, std::uint32_t intervalMs,
                         std::int64_t startMs, EventSink events, ChangeHook onChange)
    : settings_(std::move(settings)),
      host_(std::move(host)),
      events_(std::move(events)),
      onChange_(std::move(onChange)),
      state_(settings_.thresholds, startMs) {
  metrics_.host = platform::SystemTextToUtf8(host_);
  metrics_.intervalMs = intervalMs;
  metrics_.timeoutMs = settings_.timeoutMs;
  metrics_.stateSinceMs = startMs;
  if (!settings_.rttBounds.empty()) metrics_.SetRttBounds(settings_.rttBounds);
}

void HostMonitor::Tick(std::int64_t tickMs, std::int64_t outcomeMs, Outcome outcome,
                       const std::string& text, std::chrono::microseconds roundTrip) {
  metrics_.Count(outcome, outcomeMs, roundTrip);
  if (auto change = state_.Tick(outcome, tickMs)) {
    ++metrics_.stateChanges;
    metrics_.up = change->up;
    metrics_.stateSinceMs = change->since;
    Announce(*change, text);
  }
  WriteMetrics();
}

void HostMonitor::Announce(const StateChange& change, const std::string& text) {
  std::string since = IsoLocalTime(
      std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds{change.since}).count());
  std::vector<platform::EventField> fields = HostFields(host_);
  fields.push_back({"QUELT_STATE", change.up ? "up" : "down"});
  fields.push_back({"MESSAGE_ID", change.up ? kHostUpMessageId : kHostDownMessageId});
  if (events_) {
    if (change.up) {
      events_(platform::EventLevel::Information, kHostUpEvent,
              UpText(host_, since, change.previousSeconds), fields);
    } else {
      events_(platform::EventLevel::Warning, kHostDownEvent, DownText(host_, since, change.streak),
              fields);
    }
  }
  if (onChange_) {
    onChange_({change.up ? "up" : "down", host_, since, change.previousSeconds, OneLine(text)});
  }
}

void HostMonitor::WriteMetrics() {
  if (settings_.metricsPath.empty()) return;
  std::string failure = WriteMetricsFile(settings_.metricsPath, MetricsText(metrics_));
  // Only the first failure of a streak gives an entry: metricsFailing_ stays true until a write
  // succeeds, and a failure after that is reported again.
  if (!failure.empty() && !metricsFailing_ && events_) {
    events_(platform::EventLevel::Error, 0, "The metrics file cannot be written: " + failure,
            HostFields(host_));
  }
  metricsFailing_ = !failure.empty();
}

}  // namespace monitor
