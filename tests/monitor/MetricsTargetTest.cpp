#include "monitor/MetricsTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A service's folder as it runs: the executable, its log, a rotated log and QUELT.ini, each
// reached also through a hard link whose name ends in .prom.
TEST(MetricsTarget, TakesOnlyANameOfItsOwnEndingInProm) {
  TempFolder folder;
  std::string exe = folder.Write("quelt-pingsrv", "program");
  folder.Write("quelt-pingsrv.log", "log\n");
  folder.Write("quelt-pingsrv_261220_093000.log", "old log\n");
  folder.Write("QUELT.ini", "[PING]\n");
  folder.Write("mine.prom", "quelt_ping_up 1\n");
  const std::pair<const char*, const char*> links[] = {
      {"quelt-pingsrv.log", "log.prom"},
      {"quelt-pingsrv_261220_093000.log", "rotated.prom"},
      {"QUELT.ini", "ini.prom"},
      {"quelt-pingsrv", "exe.prom"},
  };
  for (const auto& [file, link] : links)
    fs::create_hard_link(folder.PathOf(file), folder.PathOf(link));
  fs::create_directory(folder.PathOf("folder.prom"));

  const std::string prom = "its name does not end in .prom";
  const std::pair<std::string, std::string> cases[] = {
      {"new.prom", ""},
      {"mine.prom", ""},
      {"quelt-pingsrv.log", prom},
      {"QUELT.ini", prom},
      {"quelt-pingsrv", prom},
      {"quelt.prom.txt", prom},
      {"quelt.PROM", prom},
      {"log.prom", "it is the service's log"},
      {"rotated.prom", "it is one of the service's rotated logs"},
      {"ini.prom", "it is QUELT.ini"},
      {"exe.prom", "it is the service's executable"},
      {"folder.prom", "it is not a regular file"},
  };
  for (const auto& [name, problem] : cases)
    EXPECT_EQ(monitor::MetricsTargetProblem(folder.PathOf(name), exe), problem) << name;
}

// A link is refused as such, whatever it leads to: what it names could change after the look.
TEST(MetricsTarget, RefusesALinkAtTheName) {
  TempFolder folder;
  std::string exe = folder.Write("quelt-pingsrv", "");
  folder.Write("mine.prom", "");
  std::error_code error;
  fs::create_symlink(folder.PathOf("mine.prom"), folder.PathOf("link.prom"), error);
  if (error) GTEST_SKIP() << "no symbolic link here: " << error.message();
  fs::create_symlink(folder.PathOf("gone.prom"), folder.PathOf("dangling.prom"));
  for (const char* name : {"link.prom", "dangling.prom"}) {
    EXPECT_EQ(monitor::MetricsTargetProblem(folder.PathOf(name), exe), "it is not a regular file")
        << name;
  }
}

}  // namespace
