// The viewer half of TCustomLogger: the window that shows the tail of the log and every line
// mirrored after it.
#include "logging/CustomLogger.h"
#include "platform/ui/ViewerWindow.h"

void TCustomLogger::ShowViewer() {
  Hold held(guard_);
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
  if (ReadTail(tail) != 0) ViewerMemo->AddLine(tail);
  ViewerForm->Show();
  ViewerMemo->SetSelStart(ViewerMemo->TextLength());
  ViewerMemo->SetSelLength(0);
  ViewerOpen = true;
}

void TCustomLogger::ViewerClose(TForm*, CloseAction& action) {
  action = CloseAction::caFree;
  Hold held(guard_);
  ViewerOpen = false;
}

void TCustomLogger::MirrorLine(const std::string& line) {
  // Called with guard_ held and ViewerOpen set, so the window is not freed meanwhile.
  if (platform::OnViewerThread()) {
    ViewerMemo->AddLine(line);
    return;
  }
  platform::RunOnViewerThread([form = ViewerForm->Weak(), line] {
    if (auto shown = form.lock()) shown->Memo().AddLine(line);
  });
}

void TCustomLogger::DetachViewer() {
  // On the viewer thread (the rule of destruction), so the window is not closing meanwhile.
  if (!ViewerOpen) return;
  ViewerForm->SetOnClose([](TForm&, CloseAction& action) { action = CloseAction::caFree; });
  ViewerOpen = false;
}
