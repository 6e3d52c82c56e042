// quelt-report [OPTION]... [FILE]...: how available the pinged host was, from the service's logs.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "logging/readers/StampFormats.h"
#include "platform/files/ClosedPipes.h"
#include "platform/files/LocalClock.h"
#include "platform/files/LocalZone.h"
#include "platform/base/ModulePath.h"
#include "platform/base/Paths.h"
#include "release/Version.h"
#include "report/Report.h"

namespace {

// Names the system has, so that the hint never suggests one it lacks.
std::string KnownLocalesHint() {
  std::vector<std::string> names = platform::KnownLocaleNames(8);
  if (names.empty()) return "this system knows no named locale besides C";
  std::string hint = "name one the system has, for instance";
  for (std::size_t i = 0; i < names.size(); ++i) hint += (i ? ", " : " ") + names[i];
  return hint;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = platform::ExtractFileName(platform::ExecutablePath());
  report::ReportOptions options;
  std::string error;
  if (!report::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << program << ": " << error << "\n" << report::UsageText(program);
    return 2;
  }
  if (options.help) {
    std::cout << report::UsageText(program);
    return 0;
  }
  if (options.version) {
    std::cout << release::VersionLine(program) << "\n";
    return 0;
  }
  platform::FormatSettings settings = platform::LocaleFormatSettings();
  if (!options.locale.empty() && !platform::NamedLocaleFormatSettings(options.locale, settings)) {
    // A locale this system lacks may still be one whose logs the other system writes.
    std::vector<StampFormat> known = KnownStampFormats(options.locale);
    if (known.empty()) {
      std::cerr << program << ": the locale '" << options.locale << "' is not known here; "
                << KnownLocalesHint() << "\n";
      return 2;
    }
    settings = known.front().settings;
  }
  // The service's log lies beside the service's executable, in our own folder.
  std::string serviceLog =
      platform::ExtractFilePath(platform::ExecutablePath()) + QP_SERVICE_LOG_NAME;
  // A reader that goes away before the end is a report not delivered: said, with status 1.
  platform::FailWritesToClosedPipes();
  try {
    report::LocalZone zone(platform::LocalUtcOffset);
    return report::RunReport(options, settings, zone, serviceLog, program, std::cout, std::cerr);
  } catch (const std::exception& failure) {
    std::cerr << program << ": " << failure.what() << "\n";
    return 1;
  }
}
