// quelt-logview [LOGFILE]: shows the service's log and every line the service adds to it, until
// the window is closed.
#include <chrono>
#include <string>

#include "logview/LogFollower.h"
#include "logview/ViewerLogger.h"
#include "platform/base/Exception.h"
#include "platform/base/ModulePath.h"
#include "platform/base/Paths.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ui/ViewerWindow.h"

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

}  // namespace

int main(int argc, char** argv) {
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
