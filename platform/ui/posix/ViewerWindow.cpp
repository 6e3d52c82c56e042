// The viewer window over FLTK 1.3: an Fl_Double_Window holding one Fl_Text_Display.
#include "platform/ui/ViewerWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <fontconfig/fontconfig.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/base/OSError.h"
#include "platform/base/posix/UniqueFd.h"
#include "platform/ui/common/ViewerApplication.h"

namespace platform {
namespace {

using viewer::Application;

// The log holds bytes of the system's code page, which FLTK reads as UTF-8: a line that is not
// valid UTF-8 is taken as Latin-1 rather than shown as broken characters. The control's line break
// is LF; the CR of the log's CR LF pairs (and a lone CR, which the Windows control does not break
// at either) is left out.
std::string DisplayText(const std::string& text) {
  std::string utf8 = text;
  if (!fl_utf8test(text.data(), static_cast<unsigned>(text.size()))) {
    unsigned needed = fl_utf8froma(nullptr, 0, text.data(), static_cast<unsigned>(text.size()));
    utf8.assign(needed + 1, '\0');
    fl_utf8froma(utf8.data(), needed + 1, text.data(), static_cast<unsigned>(text.size()));
    utf8.resize(needed);
  }
  std::erase(utf8, '\r');
  return utf8;
}

bool IsFixedPitch(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
}

// The family fontconfig offers for the name, when that family is fixed-pitch.
std::string FixedPitchFamily(const std::string& name) {
  std::string family;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (pattern == nullptr) return family;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* found = nullptr;
    if (IsFixedPitch(match) && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch)
      family = reinterpret_cast<const char*>(found);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return family;
}

// FLTK names fonts by a slot number; each family gets one slot for the life of the process
// (Fl::set_font keeps the name's pointer, so the names stay here).
Fl_Font FontSlot(const std::string& name) {
  static std::map<std::string, Fl_Font> slots;
  std::string family = FixedPitchFamily(name);
  if (family.empty()) family = FixedPitchFamily("monospace");
  if (family.empty()) return FL_COURIER;
  auto [slot, added] = slots.try_emplace(" " + family, FL_FREE_FONT + Fl_Font(slots.size()));
  if (added) Fl::set_font(slot->second, slot->first.c_str());  // the leading blank: regular style
  return slot->second;
}

int PointsToPixels(int points) {
  float horizontal = 96, vertical = 96;
  Fl::screen_dpi(horizontal, vertical);
  if (vertical <= 0) vertical = 96;
  return std::max(1, static_cast<int>(std::lround(points * vertical / 72.0f)));
}

class FltkForm;

// The text display with the window's keys: Ctrl + letter shortcuts, and Escape, which closes the
// viewer as the Windows control does.
class MemoDisplay : public Fl_Text_Display {
 public:
  MemoDisplay(int width, int height, FltkForm& form)
      : Fl_Text_Display(0, 0, width, height), form_(form) {}
  int handle(int event) override;

 private:
  FltkForm& form_;
};

class FltkMemo : public ViewerTextArea {
 public:
  explicit FltkMemo(MemoDisplay& display) : display_(display) {
    display_.buffer(&buffer_);
    display_.wrap_mode(Fl_Text_Display::WRAP_NONE, 0);
    display_.scrollbar_align(FL_ALIGN_BOTTOM_RIGHT);
    display_.show_cursor(1);
    display_.cursor_style(Fl_Text_Display::SIMPLE_CURSOR);
  }
  ~FltkMemo() override { display_.buffer(nullptr); }

  void SetFont(const std::string& name, int points) override {
    display_.textfont(FontSlot(name));
    display_.textsize(PointsToPixels(points));
    display_.redraw();
  }

  void AddLine(const std::string& text) override {
    buffer_.append((DisplayText(text) + '\n').c_str());
    buffer_.unselect();
    display_.insert_position(buffer_.length());
    display_.show_insert_position();
  }

  std::string Text() const override {
    std::unique_ptr<char, decltype(&std::free)> text(buffer_.text(), &std::free);
    return text.get();
  }
  std::size_t TextLength() const override { return buffer_.length(); }

  std::size_t SelStart() const override {
    int start = 0, end = 0;
    if (buffer_.selection_position(&start, &end)) return start;
    return display_.insert_position();
  }
  std::size_t SelLength() const override {
    int start = 0, end = 0;
    if (buffer_.selection_position(&start, &end)) return end - start;
    return 0;
  }
  void SetSelStart(std::size_t position) override {
    buffer_.unselect();
    display_.insert_position(Clamp(position));
  }
  void SetSelLength(std::size_t length) override {
    int start = static_cast<int>(SelStart());
    if (length == 0) {
      buffer_.unselect();
    } else {
      buffer_.select(start, Clamp(start + length));
    }
    display_.insert_position(start);
  }

 private:
  int Clamp(std::size_t position) const {
    return static_cast<int>(std::min<std::size_t>(position, buffer_.length()));
  }

  MemoDisplay& display_;           // owned by the window
  mutable Fl_Text_Buffer buffer_;  // text() and selection_position() are not const in FLTK 1.3
};

class FltkForm : public ViewerWindow {
 public:
  FltkForm() : window_(std::make_unique<Fl_Double_Window>(300, 200)) {
    display_ = new MemoDisplay(window_->w(), window_->h(), *this);  // the window owns it
    window_->end();
    window_->resizable(display_);  // the memo fills the client area and follows its size
    window_->callback(&FltkForm::WindowClosing, this);
    memo_ = std::make_unique<FltkMemo>(*display_);
  }
  ~FltkForm() override {
    memo_.reset();
    window_->hide();
  }

  void SetCaption(const std::string& caption) override {
    caption_ = caption;
    window_->label(caption_.c_str());
  }
  std::string Caption() const override { return caption_; }
  void SetSize(int width, int height) override { window_->size(width, height); }
  int Width() const override { return window_->w(); }
  int Height() const override { return window_->h(); }
  void CenterOnScreen() override {
    int x = 0, y = 0, width = 0, height = 0;
    Fl::screen_xywh(x, y, width, height, 0);
    window_->position(x + (width - window_->w()) / 2, y + (height - window_->h()) / 2);
  }

  ViewerTextArea& Memo() override { return *memo_; }

  void SetShortcut(char letter, std::function<void()> action) override {
    shortcuts_[letter] = std::move(action);
  }
  bool RunShortcut(int key) {
    auto found = shortcuts_.find(static_cast<char>(key));
    if (found == shortcuts_.end()) return false;
    try {
      found->second();
    } catch (...) {
      // Nothing may unwind through FLTK; the action reports its own failures.
    }
    return true;
  }

  void Show() override {
    window_->show();
    MarkAsToolWindow();
  }
  bool Visible() const override { return window_->shown() && window_->visible(); }
  void SetFocus() override {
    window_->show();  // raises a shown window
    Fl::focus(display_);
  }

  void HideWindow() override { window_->hide(); }
  void MinimizeWindow() override { window_->iconize(); }

 private:
  // The window's close box and Escape both land here.
  static void WindowClosing(Fl_Widget*, void* form) {
    try {
      static_cast<FltkForm*>(form)->Close();
    } catch (...) {
      // A handler's failure must not unwind through FLTK; the window stays as it is.
    }
  }

  // The sizeable tool-window frame: a utility window to the window manager, which draws the frame.
  void MarkAsToolWindow() {
    Window xid = fl_xid(window_.get());
    if (!xid) return;
    Atom type = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE", False);
    Atom utility = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE_UTILITY", False);
    XChangeProperty(fl_display, xid, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&utility), 1);
  }

  std::unique_ptr<Fl_Double_Window> window_;
  MemoDisplay* display_;
  std::unique_ptr<FltkMemo> memo_;
  std::string caption_;  // FLTK keeps only the label's pointer
  std::map<char, std::function<void()>> shortcuts_;
};

int MemoDisplay::handle(int event) {
  if (event == FL_KEYBOARD) {
    int key = Fl::event_key();
    if (key == FL_Escape) {
      if (Fl_Window* top = window()) top->do_callback();
      return 1;
    }
    if ((Fl::event_state() & FL_CTRL) && key >= 'a' && key <= 'z' && form_.RunShortcut(key))
      return 1;
  }
  return Fl_Text_Display::handle(event);
}

// The wake-up of the viewer thread: an eventfd in FLTK's own wait. (Fl::awake would need the
// FLTK lock, held by the viewer thread all along, under which the logger's lock would then nest.)
class WakeEvent {
 public:
  WakeEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!fd_) RaiseLastOSError();
    Fl::add_fd(fd_.Get(), FL_READ, &WakeEvent::Woken, this);
  }
  ~WakeEvent() { Fl::remove_fd(fd_.Get()); }
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  void Wake() const {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written =
        write(fd_.Get(), &one, sizeof one);  // full only if woken anyway
  }

 private:
  static void Woken(int fd, void*) {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t got = read(fd, &count, sizeof count);
    Application::Instance().RunJobs();
  }

  posix::UniqueFd fd_;
};

std::atomic<const WakeEvent*> wakeEvent{nullptr};

}  // namespace

namespace viewer {

void WakeViewerThread() {
  if (const WakeEvent* event = wakeEvent) event->Wake();
}

}  // namespace viewer

ViewerWindow& CreateViewerForm() {
  static const WakeEvent wake = [] {
    fl_open_display();
    return WakeEvent();
  }();
  if (!wakeEvent) {
    wakeEvent = &wake;
    viewer::WakeViewerThread();  // for jobs posted before there was anybody to wake
  }
  return Application::Instance().Adopt(std::make_shared<FltkForm>());
}

void RunViewerLoop() {
  auto& application = Application::Instance();
  while (application.AnyShown()) Fl::wait(1e20);
  ProcessViewerMessages();
}

void ProcessViewerMessages() {
  Fl::check();
  Application::Instance().RunJobs();
}

}  // namespace platform
