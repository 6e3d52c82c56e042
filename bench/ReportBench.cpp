// The report's benchmark in two verbs:
//   bench_report logs DIR          ten rotated logs of 5,000,000 bytes and the log after them in
//                                  DIR, written by the real writer with a fixed clock
//   bench_report flap DIR          the logs of a host that flaps every few ticks for 130 days
//   bench_report measure OUT N CMD...  runs CMD N times, its output into the file OUT; prints
//                                  the median wall time in seconds and the largest peak resident
//                                  set in KiB
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "logging/readers/RotatedLogs.h"
#include "logging/writer/LogMessages.h"
#include "logging/writer/Logger.h"

namespace {

// The writer's clock, moved on by hand from 5 January 2026 00:00:00, counted as UTC to stay clear
// of zones.
struct BenchClock {
  time_t seconds = 1767571200;
  platform::LocalDateTime now = At(seconds);

  static platform::LocalDateTime At(time_t seconds) {
    tm at{};
    gmtime_r(&seconds, &at);
    return {at.tm_year + 1900, at.tm_mon + 1, at.tm_mday, at.tm_hour, at.tm_min, at.tm_sec, 0};
  }
  void Advance(time_t by) { now = At(seconds += by); }
};

// Ticks every 10 s from 5 January 2026 on: echoes, with an outage of five time-outs every 5,000
// ticks, an unreachable tick and a tick without outcome now and then, and a restart of the
// service every 30,000 ticks.
int WriteLogs(const std::string& dir) {
  std::filesystem::create_directories(dir);
  std::string path = dir + "/QUELT_PingSrv.log";
  BenchClock time;
  auto advance = [&time](time_t by) { time.Advance(by); };
  auto clock = [&time] { return time.now; };
  platform::FormatSettings settings = platform::LocaleFormatSettings();
  auto logger = std::make_unique<TLogger>(path, clock, settings);
  for (long tick = 1; RotatedLogFiles(path).size() < 10; ++tick) {
    for (int i = 0; i < 1000; ++i, ++tick) {
      advance(10);
      logger->WriteEntry(std::string(kSendingEcho) + "198.51.100.2");
      if (tick % 50000 == 11) continue;
      if (tick % 5000 < 5)
        logger->WriteEntry(std::string(kTimeoutOccurred));
      else if (tick % 20000 == 7)
        logger->WriteEntry(std::string(kAddressNotAvailable));
      else
        logger->WriteEntry(std::string(kEchoReceived));
      if (tick % 30000 == 0) {
        logger.reset();
        advance(300);
        logger = std::make_unique<TLogger>(path, clock, settings);
      }
    }
  }
  return 0;
}

// Ticks every 10 s for 130 days from 5 January 2026: after each echo an outage begins with a
// chance of 29 in 100 (about 241,500 of them), and lasts one time-out, or two now and then.
int WriteFlappingLogs(const std::string& dir) {
  std::filesystem::create_directories(dir);
  BenchClock time;
  auto advance = [&time](time_t by) { time.Advance(by); };
  TLogger logger(
      dir + "/QUELT_PingSrv.log", [&time] { return time.now; }, platform::LocaleFormatSettings());
  std::uint32_t random = 1;
  auto chance = [&random](std::uint32_t inHundred) {
    random = random * 1103515245u + 12345u;
    return (random >> 16) % 100 < inHundred;
  };
  int timeouts = 0;  // of the outage going on, still to come
  bool echoed = false;
  long outages = 0;
  for (long tick = 0; tick < 130L * 8640; ++tick) {
    advance(10);
    logger.WriteEntry(std::string(kSendingEcho) + "198.51.100.2");
    if (timeouts == 0 && echoed && chance(29)) {
      ++outages;
      timeouts = chance(20) ? 2 : 1;
    }
    echoed = timeouts == 0;
    if (timeouts > 0) --timeouts;
    logger.WriteEntry(std::string(echoed ? kEchoReceived : kTimeoutOccurred));
  }
  std::printf("%ld\n", outages);
  return 0;
}

int Measure(const char* output, int runs, char** command) {
  std::vector<double> times;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
      // Into a file: with its output on /dev/null grep stops at the first match.
      if (std::freopen(output, "w", stdout) == nullptr) _exit(126);
      execvp(command[0], command);
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // grep -c finds matches here (the script checks the echoes first), so 0 is the only success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "bench_report: %s failed\n", command[0]);
      return 1;
    }
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    peak = std::max(peak, usage.ru_maxrss);
  }
  std::sort(times.begin(), times.end());
  std::printf("%.6f %ld\n", times[times.size() / 2], peak);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "logs" && argc == 3) return WriteLogs(argv[2]);
  if (verb == "flap" && argc == 3) return WriteFlappingLogs(argv[2]);
  if (verb == "measure" && argc > 4) return Measure(argv[2], std::atoi(argv[3]), argv + 4);
  std::fprintf(stderr,
               "usage: bench_report logs DIR | flap DIR | measure OUTPUT RUNS COMMAND...\n");
  return 2;
}
