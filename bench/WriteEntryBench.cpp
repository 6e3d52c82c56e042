// One logged line through TLogger::WriteEntry against a bare open-append-close of the same bytes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "logging/Logger.h"
#include "logging/Timestamp.h"

namespace {

const std::string kMessage = "Odesilam echo: 198.51.100.2";

struct BenchFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qp-bench-log-" + std::to_string(getpid()));
  BenchFolder() { std::filesystem::create_directories(path); }
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

void BM_WriteEntry(benchmark::State& state) {
  BenchFolder folder;
  TLogger logger((folder.path / "QUELT.log").string());
  for (auto _ : state) logger.WriteEntry(kMessage);
}
BENCHMARK(BM_WriteEntry);

void BM_OpenAppendClose(benchmark::State& state) {
  BenchFolder folder;
  std::string path = (folder.path / "QUELT.log").string();
  std::string line = DateTimeToString(platform::NowLocal(), platform::LocaleFormatSettings()) +
                     ' ' + kMessage + "\r\n";
  for (auto _ : state) {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(write(fd, line.data(), line.size()));
    close(fd);
  }
}
BENCHMARK(BM_OpenAppendClose);

}  // namespace

BENCHMARK_MAIN();
