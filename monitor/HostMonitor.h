#pragma once
// The monitor of one host: at each tick's outcome it moves the state, announces a change in the
// system log and to the change hook, and writes the metrics file.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "monitor/ChangeNotice.h"
#include "monitor/HostState.h"
#include "monitor/Metrics.h"
#include "platform/syslog/EventLog.h"

namespace monitor {

// The [MONITOR] section of QUELT.ini.
struct MonitorSettings {
  Thresholds thresholds;
  std::string onChange;                 // the program to run at each change; empty: none
  std::string metricsPath;              // the metrics file, a full path; empty: none
  std::vector<std::int64_t> rttBounds;  // the histogram's, in microseconds; empty: the default
  std::uint32_t timeoutMs = 5000;       // the longest wait for a probe's answer
};

// The system-log entries of a change: event IDs of the Windows message table, and the journal's
// MESSAGE_ID, one for each direction, fixed for good so that alerts can match them.
inline constexpr std::uint32_t kHostDownEvent = 1;
inline constexpr std::uint32_t kHostUpEvent = 2;
inline constexpr const char* kHostDownMessageId = "0c1fe13da5594ed29518b7437dc272c5";
inline constexpr const char* kHostUpMessageId = "755bb117273b4f548ba066ec469bc465";

// The journal field that every entry about the ping carries.
std::vector<platform::EventField> HostFields(const std::string& host);

// The texts of the change's entry.
std::string DownText(const std::string& host, const std::string& since, int misses);
std::string UpText(const std::string& host, const std::string& since, std::int64_t downSeconds);

class HostMonitor {
 public:
  using EventSink =
      std::function<void(platform::EventLevel level, std::uint32_t eventId, const std::string& text,
                         const std::vector<platform::EventField>& fields)>;
  using ChangeHook = std::function<void(const ChangeNotice&)>;

  // startMs: the service's start, a Unix time in milliseconds (as all times here).
  HostMonitor(MonitorSettings settings, std::string host, std::uint32_t intervalMs,
              std::int64_t startMs, EventSink events, ChangeHook onChange);

  // One tick's outcome: tickMs when the tick began (a state begins there), outcomeMs when its
  // outcome came (the last probe's time); text is the tick's log message or the failure's text,
  // roundTrip the echo's.
  void Tick(std::int64_t tickMs, std::int64_t outcomeMs, Outcome outcome, const std::string& text,
            std::chrono::microseconds roundTrip);

  const Metrics& Figures() const { return metrics_; }

 private:
  void Announce(const StateChange& change, const std::string& text);
  void WriteMetrics();

  MonitorSettings settings_;
  std::string host_;
  EventSink events_;
  ChangeHook onChange_;
  HostState state_;
  Metrics metrics_;
  bool metricsFailing_ = false;  // one entry per streak of failed writes
};

}  // namespace monitor
