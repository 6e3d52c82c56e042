#pragma once
// The log viewer's window layer: top-level windows that each hold one read-only text control, and
// the loop that runs them. FLTK on Linux (platform/ui/posix), a Win32 window with an EDIT control
// on Windows (platform/ui/win32).
//
// Windows live on the thread that creates the first of them (the viewer thread). Every call
// below belongs on that thread, except RunOnViewerThread and OnViewerThread.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// What a window does once its close handler has returned.
enum class CloseAction {
  caNone,      // stays shown
  caHide,      // hidden, kept for a later Show
  caFree,      // hidden, then freed by the viewer loop: no reference to it may be used afterwards
  caMinimize,  // iconified
};

// The text control that fills its window and follows its size: multi-line, read-only, no word
// wrap, both scroll bars.
class ViewerTextArea {
 public:
  virtual ~ViewerTextArea() = default;

  // A fixed-pitch font by name and size in points; the nearest fixed-pitch font when the system
  // has none of that name.
  virtual void SetFont(const std::string& name, int points) = 0;

  // Adds text as a new last line; CR LF pairs inside it show as several lines. Like the user's own
  // insertion, it leaves the caret after the added text, scrolled into view.
  virtual void AddLine(const std::string& text) = 0;

  // The control's text in its own line-break form (CR LF on Windows, LF on Linux), and its length:
  // the positions that the caret and the selection count in.
  virtual std::string Text() const = 0;
  virtual std::size_t TextLength() const = 0;

  // The caret is the selection's start; with a selection length of 0 nothing is selected.
  virtual std::size_t SelStart() const = 0;
  virtual std::size_t SelLength() const = 0;
  virtual void SetSelStart(std::size_t position) = 0;  // moves the caret, empties the selection
  virtual void SetSelLength(std::size_t length) = 0;   // selects from SelStart on
};

// A top-level window with a sizeable tool-window frame and its memo.
class ViewerWindow : public std::enable_shared_from_this<ViewerWindow> {
 public:
  // Sender is the window; Action starts as caHide and may be changed.
  using CloseEvent = std::function<void(ViewerWindow& Sender, CloseAction& Action)>;

  virtual ~ViewerWindow() = default;

  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Caption() const = 0;
  // The outer size in pixels, frame included where the platform draws one.
  virtual void SetSize(int width, int height) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void CenterOnScreen() = 0;

  virtual ViewerTextArea& Memo() = 0;

  void SetOnClose(CloseEvent handler) { onClose_ = std::move(handler); }
  // Ctrl + letter (a lower-case ASCII letter) anywhere in the window runs action.
  virtual void SetShortcut(char letter, std::function<void()> action) = 0;

  virtual void Show() = 0;  // modeless: returns at once
  virtual bool Visible() const = 0;
  virtual void SetFocus() = 0;  // raises the window and gives the memo the keyboard focus
  // As if the user closed the window: the close handler runs, then its action is carried out.
  void Close();

  // Lets work posted from another thread find out on the viewer thread whether the window still
  // exists before it touches it.
  std::weak_ptr<ViewerWindow> Weak() { return weak_from_this(); }

 protected:
  // What each platform does for the close actions.
  virtual void HideWindow() = 0;
  virtual void MinimizeWindow() = 0;

 private:
  CloseEvent onClose_;
};

// Creates a hidden window with its memo, owned by the viewer layer (not by the caller): it lives
// until it is closed with caFree, or until the process ends.
ViewerWindow& CreateViewerForm();

// From any thread: job runs on the viewer thread, in the order posted, from the viewer loop or
// ProcessViewerMessages. A job that throws is dropped with its exception.
void RunOnViewerThread(std::function<void()> job);

// True on the viewer thread (the thread that created the first window).
bool OnViewerThread();

// The program's event loop: runs until no window is shown, then frees the windows closed with
// caFree.
void RunViewerLoop();

// Handles the events and posted jobs that are due, without waiting for more.
void ProcessViewerMessages();

}  // namespace platform
