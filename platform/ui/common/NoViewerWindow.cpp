// The window layer of a program that shows no windows (the service): it never shows a viewer,
// so asking for one is an error, and there is no viewer thread to hand lines to.
#include "platform/base/Exception.h"
#include "platform/ui/ViewerWindow.h"

namespace platform {

ViewerWindow& CreateViewerForm() { throw Exception("This program has no viewer window"); }

void RunOnViewerThread(std::function<void()>) {}

bool OnViewerThread() { return false; }

void RunViewerLoop() {}

void ProcessViewerMessages() {}

}  // namespace platform
