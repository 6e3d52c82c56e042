// The viewer half of TCustomLogger. A placeholder until the window layer takes it over: no viewer
// is ever shown, so there is nothing to mirror into.
#include "logging/CustomLogger.h"

void TCustomLogger::ShowViewer() {}

void TCustomLogger::ViewerClose(TObject*, TCloseAction& action) {
  action = TCloseAction::caFree;
  ViewerOpen = false;
}

void TCustomLogger::MirrorLine(const std::string&) {}

void TCustomLogger::DetachViewer() {}
