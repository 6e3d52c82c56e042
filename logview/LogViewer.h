#pragma once
// The viewer of one logger: the window that shows the tail of its log and every line mirrored
// after it. The logger owns it as its mirror (LineMirror), so that it takes the logger's lines to
// the logger's end; a window still shown when it goes outlives it, and no longer reaches it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "logging/writer/CustomLogger.h"
#include "platform/ui/ViewerWindow.h"

// The viewer window and its text area belong to the window layer, not to the logger.
using CloseAction = platform::CloseAction;
using TForm = platform::ViewerWindow;
using TMemo = platform::ViewerTextArea;

class LogViewer : public LineMirror {
 public:
  // guard is the logger's lock, which every call of the logger's into the viewer holds.
  explicit LogViewer(std::mutex& guard) : guard_(guard) {}
  ~LogViewer() override;  // with guard held: leaves a shown window a close handler of its own

  // ShowViewer with guard held: builds the window, fills it with the tail that readTail reads,
  // shows it; or gives the shown window the focus.
  void Show(const std::function<std::int32_t(std::string&)>& readTail);
  // The window's close handler; takes guard.
  void ViewerClose(TForm* sender, CloseAction& action);
  // With guard held: adds the line to the shown window.
  void MirrorLine(const std::string& line) override;

  TForm* ViewerForm = nullptr;  // the viewer while ViewerOpen; not owned
  TMemo* ViewerMemo = nullptr;
  bool ViewerOpen = false;

 private:
  std::mutex& guard_;
};
