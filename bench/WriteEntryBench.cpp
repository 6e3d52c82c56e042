// One logged line through TLogger::WriteEntry against a bare open-append-close of the same bytes,
// and against the line's floor: the system calls that the log's rules ask of every line (open
// with create and without following a link, the lock for no sharing, size and type, write, close)
// with no code of ours around them.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/LineFloor.h"
#include "logging/writer/Logger.h"
#include "logging/writer/Timestamp.h"

namespace {

const std::string kMessage = "Odesilam echo: 198.51.100.2";

struct BenchFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qp-bench-log-" + std::to_string(getpid()));
  BenchFolder() { std::filesystem::create_directories(path); }
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

// The bytes that WriteEntry appends for kMessage now, line end included.
std::string StampedLine() {
  return DateTimeToString(platform::NowLocal(), platform::LocaleFormatSettings()) + ' ' + kMessage +
         "\r\n";
}

// A running service needs hours to fill a log, and it rotates once. Run flat out, the log fills
// several times a second, two rotations fall within one second, and every line for the rest of
// that second retries a rename whose name is taken. So both logs are emptied, off the clock,
// while they are still well below the rotation size, and both measure a plain appended line.
void EmptyNowAndThen(benchmark::State& state, const std::string& path, std::uint32_t& lines) {
  if (++lines % 50000 != 0) return;
  state.PauseTiming();
  if (truncate(path.c_str(), 0) != 0) state.SkipWithError("the log could not be emptied");
  state.ResumeTiming();
}

void BM_WriteEntry(benchmark::State& state) {
  BenchFolder folder;
  std::string path = (folder.path / "QUELT.log").string();
  TLogger logger(path);
  std::uint32_t lines = 0;
  for (auto _ : state) {
    logger.WriteEntry(kMessage);
    EmptyNowAndThen(state, path, lines);
  }
}
BENCHMARK(BM_WriteEntry);

void BM_OpenAppendClose(benchmark::State& state) {
  BenchFolder folder;
  std::string path = (folder.path / "QUELT.log").string();
  std::string line = StampedLine();
  std::uint32_t lines = 0;
  for (auto _ : state) {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(write(fd, line.data(), line.size()));
    close(fd);
    EmptyNowAndThen(state, path, lines);
  }
}
BENCHMARK(BM_OpenAppendClose);

void BM_LineFloor(benchmark::State& state) {
  BenchFolder folder;
  std::string path = (folder.path / "QUELT.log").string();
  std::string line = StampedLine();
  std::uint32_t lines = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteLineFloor(path.c_str(), line.data(), line.size()));
    EmptyNowAndThen(state, path, lines);
  }
}
BENCHMARK(BM_LineFloor);

}  // namespace

BENCHMARK_MAIN();
