#pragma once
// What the report tests share: the fixture logs copied into a folder of the test's own (the
// report looks at a log as the viewer does, which may create or move files), and one report run
// over them as the program makes it, with the output and the messages it gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/Report.h"
#include "tests/support/TempFolder.h"

// Settings that write 05.01.2026 08:05:09, as glibc's de_DE does: the fixtures' locale.
inline platform::FormatSettings FixtureSettings() {
  platform::FormatSettings s;
  s.shortDateFormat = "dd/mm/yyyy";
  s.dateSeparator = '.';
  s.hourLeadingZero = true;
  return s;
}

// The rules of Prague in 2026, as the fixtures need them on every target: summer time (UTC+2)
// from 29 March 01:00 UTC to 25 October 01:00 UTC, else UTC+1.
inline report::LocalZone PragueIn2026() {
  return report::LocalZone(
      [](report::Seconds at) { return at >= 1774746000 && at < 1792890000 ? 7200 : 3600; });
}

struct ReportRun {
  int status = -1;
  std::string out;
  std::string err;
};

class ReportFolder : public TempFolder {
 public:
  // Copies a fixture (a file or a folder's files) in under its own name.
  void Add(const std::string& fixture) const {
    std::filesystem::path from = std::filesystem::path(QP_REPORT_FIXTURES) / fixture;
    if (std::filesystem::is_directory(from)) {
      for (const auto& entry : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(entry.path(), PathOf(entry.path().filename().string()));
    } else {
      std::filesystem::copy_file(from, PathOf(fixture));
    }
  }

  // A report as the program runs it on these arguments, with file names inside the folder
  // (the arguments "@name" stand for PathOf(name)).
  ReportRun Run(std::vector<std::string> args,
                const platform::FormatSettings& settings = FixtureSettings(),
                const report::LocalZone& zone = report::LocalZone::Utc()) const {
    for (std::string& arg : args) {
      if (!arg.empty() && arg[0] == '@') arg = PathOf(arg.substr(1));
    }
    report::ReportOptions options;
    std::string error;
    ReportRun run;
    if (!report::ParseOptions(args, options, error)) {
      run.status = 2;
      run.err = error;
      return run;
    }
    std::ostringstream out, err;
    run.status =
        report::RunReport(options, settings, zone, PathOf("QUELT_PingSrv.log"), "report", out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
};

// The expected output beside the fixtures. With QP_REPORT_BLESS set, what the report printed is
// written there instead, for a change of the output that has been looked at.
inline std::string Expected(const std::string& name, const std::string& actual) {
  std::filesystem::path path = std::filesystem::path(QP_REPORT_FIXTURES) / "expected" / name;
  if (std::getenv("QP_REPORT_BLESS") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
  }
  return ReadAll(path.string());
}
