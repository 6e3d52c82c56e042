#include "logview/LogViewer.h"

LogViewer::~LogViewer() {
  // On the viewer thread (the loggers' rule of destruction), so the window is not closing
  // meanwhile.
  if (!ViewerOpen) return;
  ViewerForm->SetOnClose([](TForm&, CloseAction& action) { action = CloseAction::caFree; });
  ViewerOpen = false;
}

void LogViewer::Show(const std::function<std::int32_t(std::string&)>& readTail) {
  if (ViewerOpen) {
    ViewerForm->SetFocus();
    return;
  }
  ViewerForm = &platform::CreateViewerForm();
  ViewerForm->SetCaption("LOG Viewer");
  ViewerForm->SetSize(780, 620);
  ViewerForm->CenterOnScreen();
  ViewerMemo = &ViewerForm->Memo();
  ViewerMemo->SetFont("Courier New", 10);

  ViewerForm->SetOnClose(
      [this](TForm& sender, CloseAction& action) { ViewerClose(&sender, action); });

  std::string tail;
  if (readTail(tail) != 0) ViewerMemo->AddLine(tail);
  ViewerForm->Show();
  ViewerMemo->SetSelStart(ViewerMemo->TextLength());
  ViewerMemo->SetSelLength(0);
  ViewerOpen = true;
}

void LogViewer::ViewerClose(TForm*, CloseAction& action) {
  action = CloseAction::caFree;
  std::lock_guard held(guard_);
  ViewerOpen = false;
}

void LogViewer::MirrorLine(const std::string& line) {
  // With guard held, so the window is not freed meanwhile.
  if (!ViewerOpen) return;
  if (platform::OnViewerThread()) {
    ViewerMemo->AddLine(line);
    return;
  }
  platform::RunOnViewerThread([form = ViewerForm->Weak(), line] {
    if (auto shown = form.lock()) shown->Memo().AddLine(line);
  });
}
