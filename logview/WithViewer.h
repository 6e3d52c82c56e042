#pragma once
// A logger of the writer's (TCustomLogger, TLogger) with the readers and the viewer: the window
// that shows the tail of its log and then every line written with mirror set. The viewer's state
// lives in the LogViewer that the logger keeps as its mirror, so that a TLogger's closing line
// still reaches a shown window.
#include <memory>
#include <string>

#include "logging/readers/WithReaders.h"
#include "logview/LogViewer.h"

template <class Logger>
class WithViewer : public WithReaders<Logger> {
 public:
  using WithReaders<Logger>::WithReaders;

  // Creates and shows the viewer, or gives the shown viewer the focus.
  virtual void ShowViewer() {
    typename Logger::Hold held(this->guard_);
    viewer_.Show([this](std::string& tail) { return this->ReadTailLocked(tail); });
  }
  // The viewer window's close handler.
  virtual void ViewerClose(TForm* sender, CloseAction& action) {
    viewer_.ViewerClose(sender, action);
  }

 private:
  // Made with the logger and owned by its writer part; before the fields that name its own.
  LogViewer& viewer_ = MakeMirror();

 protected:
  // The viewer's fields, as the logger's own.
  TForm*& ViewerForm = viewer_.ViewerForm;
  TMemo*& ViewerMemo = viewer_.ViewerMemo;
  bool& ViewerOpen = viewer_.ViewerOpen;

 private:
  LogViewer& MakeMirror() {
    auto viewer = std::make_unique<LogViewer>(this->guard_);
    LogViewer& made = *viewer;
    this->mirror_ = std::move(viewer);
    return made;
  }
};
