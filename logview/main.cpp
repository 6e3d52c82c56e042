// quelt-logview [LOGFILE]: shows the service's log and every line the service adds to it, until
// the window is closed.
#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include "logview/LogFollower.h"
#include "logview/ViewerLogger.h"
#include "platform/base/Console.h"
#include "platform/base/Exception.h"
#include "platform/base/ModulePath.h"
#include "platform/base/Paths.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/ViewerWindow.h"
#include "release/Version.h"

namespace {

using namespace std::chrono_literals;

// The service's log, beside the service's executable in our own folder.
std::string DefaultLog() {
  return platform::ExtractFilePath(platform::ExecutablePath()) + QP_SERVICE_LOG_NAME;
}

int ShowLog(const std::string& path) {
  ViewerLogger logger(path);
  logger.ShowViewer();
  std::uint64_t start = logger.TailEnd();
  if (start == 0) start = LogFollower::EndOf(path);  // not read: only what comes from now on
  // Lines are mirrored from the follower's thread; the viewer layer carries them to the window.
  LogFollower follower(path, start,
                       [&logger](const std::string& line) { logger.WriteLine(line, true); });
  follower.Start(250ms);
  platform::RunViewerLoop();
  return 0;
}

std::string Usage(const std::string& program) {
  return "Usage: " + program + " [LOGFILE]\n" +
         "Shows the last lines of the service's log (or of LOGFILE) in a window and every line\n"
         "the service adds, until the window is closed.\n"
         "  --help       print this help\n"
         "  --version    print the version\n";
}

// --help and --version answer on stdout, an unknown option on stderr; none opens a window.
std::optional<int> AnswerOption(const std::string& argument) {
  if (!argument.starts_with("-") || argument == "-") return std::nullopt;
  platform::UseStartingConsole();
  std::string program = platform::ExtractFileName(platform::ExecutablePath());
  if (argument == "--help") {
    std::cout << Usage(program) << std::flush;
    return 0;
  }
  if (argument == "--version") {
    std::cout << release::VersionLine(program) << std::endl;
    return 0;
  }
  std::cerr << program << ": unknown option '" << argument << "' (a log named so: ./" << argument
            << ")\n"
            << Usage(program) << std::flush;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::optional<int> status = AnswerOption(argv[i])) return *status;
  }
  if (argc > 2) {
    platform::ShowErrorDialog("Usage: " + platform::ExtractFileName(platform::ExecutablePath()) +
                              " [LOGFILE]");
    return 2;
  }
  try {
    return ShowLog(argc == 2 ? argv[1] : DefaultLog());
  } catch (const Exception& error) {
    platform::ShowErrorDialog(error.Message());
  } catch (const std::exception& error) {
    platform::ShowErrorDialog(error.what());
  }
  return 1;
}
