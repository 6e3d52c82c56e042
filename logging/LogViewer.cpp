// The viewer half of TCustomLogger: the window that shows the tail of the log and every line
// mirrored after it.
#include <memory>
#include <mutex>

#include "logging/CustomLogger.h"
#include "platform/ui/ViewerWindow.h"

namespace {

// What a shown window knows of its logger. The window belongs to the window layer and can outlive
// the logger; DetachViewer clears the pointer, so that its close handler no longer reaches it.
struct ViewerLinkState {
  std::mutex Lock;
  TCustomLogger* Logger;
};

}  // namespace

void TCustomLogger::ShowViewer() {
  CallScope scope(*this);
  if (!scope) return;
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

  auto link = std::make_shared<ViewerLinkState>();
  link->Logger = this;
  ViewerLink = link;
  ViewerForm->SetOnClose([weak = std::weak_ptr(link)](TForm& sender, CloseAction& action) {
    action = CloseAction::caFree;  // unless the logger is still there to say otherwise
    auto link = weak.lock();
    if (!link) return;
    std::lock_guard held(link->Lock);
    if (link->Logger) link->Logger->ViewerClose(&sender, action);
  });

  std::string tail;
  if (ReadTail(tail) != 0) ViewerMemo->AddLine(tail);
  ViewerForm->Show();
  ViewerMemo->SetSelStart(ViewerMemo->TextLength());
  ViewerMemo->SetSelLength(0);
  ViewerOpen = true;
}

void TCustomLogger::ViewerClose(TForm*, CloseAction& action) {
  action = CloseAction::caFree;
  CallScope scope(*this);
  if (scope) ViewerOpen = false;
}

void TCustomLogger::MirrorLine(const std::string& line) {
  // Called with Guard held and ViewerOpen set, so the window is not freed meanwhile.
  if (platform::OnViewerThread()) {
    ViewerMemo->AddLine(line);
    return;
  }
  platform::RunOnViewerThread([form = ViewerForm->Weak(), line] {
    if (auto shown = form.lock()) shown->Memo().AddLine(line);
  });
}

void TCustomLogger::DetachViewer() {
  if (!ViewerLink) return;
  auto link = std::static_pointer_cast<ViewerLinkState>(ViewerLink);
  std::lock_guard held(link->Lock);
  link->Logger = nullptr;
}
