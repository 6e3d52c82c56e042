#include "logview/ViewerLogger.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/ui/ViewerWindow.h"

ViewerLogger::ViewerLogger(const std::string& logPath) : WithViewer(logPath) {
  SetLogFileName(logPath);  // names the copy after the log
}

void ViewerLogger::ShowViewer() {
  WithViewer::ShowViewer();
  Hold held(guard_);
  if (ViewerOpen) ViewerForm->SetShortcut('e', [this] { OpenCopyOrReport(); });
}

std::int32_t ViewerLogger::ReadTailLocked(std::string& text) {
  std::int32_t size = WithViewer::ReadTailLocked(text);
  tailEnd_ = size;
  return size;
}

void ViewerLogger::OpenCopyOrReport() {
  // A failed copy ends in a dialog; the Exception does not leave the shortcut's handler.
  try {
    OpenCopy();
  } catch (const Exception& error) {
    platform::ShowErrorDialog(error.Message());
  }
}
