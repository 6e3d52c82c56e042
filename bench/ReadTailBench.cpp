// The tail reader against the scan of three file operations per byte (seek one back, read one,
// seek one back) on 5,000,000-byte logs: one of 60-byte lines and one line without a CR.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "logging/readers/WithReaders.h"
#include "logging/writer/CustomLogger.h"

namespace {

constexpr std::size_t kLogSize = 5'000'000;
constexpr int kMaxLines = 200;

struct BenchLog {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qp-bench-tail-" + std::to_string(getpid()));
  std::string path = (folder / "QUELT.log").string();

  explicit BenchLog(bool lines) {
    std::filesystem::create_directories(folder);
    std::string line(58, 'x');
    line += "\r\n";
    std::string content = lines ? std::string() : std::string(kLogSize, 'x');
    while (lines && content.size() < kLogSize) content += line;
    std::ofstream(path, std::ios::binary) << content;
  }
  ~BenchLog() { std::filesystem::remove_all(folder); }

  // ReadTail rotates a full log, as after a written line: put it back for the next round.
  void Restore() {
    if (std::filesystem::exists(path)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::filesystem::rename(entry.path(), path);
      return;
    }
  }
};

void BM_ReadTail(benchmark::State& state) {
  BenchLog log(state.range(0) != 0);
  WithReaders<TCustomLogger> logger(log.path);
  for (auto _ : state) {
    std::string text;
    benchmark::DoNotOptimize(logger.ReadTail(text));
    state.PauseTiming();
    log.Restore();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadTail)->Arg(1)->Arg(0)->ArgName("lines");

// The scan as described byte by byte, under the same open with no sharing.
std::string ByteScanTail(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  flock(fd, LOCK_EX | LOCK_NB);
  struct stat info;
  fstat(fd, &info);
  off_t size = info.st_size;
  lseek(fd, 0, SEEK_END);
  off_t stop = -1;
  int crs = 0;
  for (off_t at = size - 1; at >= 1; --at) {
    char byte;
    lseek(fd, -1, SEEK_CUR);
    benchmark::DoNotOptimize(read(fd, &byte, 1));
    lseek(fd, -1, SEEK_CUR);
    if (byte == '\r' && ++crs == kMaxLines) {
      stop = at;
      break;
    }
  }
  off_t begin = stop < 0 ? 0 : stop + 2;
  off_t length = stop < 0 ? size - 2 : size - begin - 1;
  std::string text(static_cast<std::size_t>(length), '\0');
  benchmark::DoNotOptimize(pread(fd, text.data(), text.size(), begin));
  close(fd);
  return text;
}

void BM_ByteScan(benchmark::State& state) {
  BenchLog log(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(ByteScanTail(log.path));
}
BENCHMARK(BM_ByteScan)->Arg(1)->Arg(0)->ArgName("lines");

}  // namespace

BENCHMARK_MAIN();
