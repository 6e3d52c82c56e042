// The viewer window over Win32: a sizeable tool window holding one read-only multi-line EDIT
// control.
#include "platform/ui/ViewerWindow.h"

#include <windows.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/base/OSError.h"
#include "platform/base/win32/HandleOwners.h"
#include "platform/ui/common/ViewerApplication.h"

namespace platform {
namespace {

using viewer::Application;

constexpr const char* kFormClass = "QpViewerForm";
constexpr const char* kWakeClass = "QpViewerWake";
constexpr UINT kRunJobs = WM_APP + 1;

// The window that takes the wake-ups for posted jobs; a message-only window of the viewer thread.
std::atomic<HWND> wakeWindow{nullptr};

using win32::UniqueFont;
using win32::UniqueWindow;

int PointsToPixels(int points) {
  win32::UniqueScreenDC screen(GetDC(nullptr));
  int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
  return MulDiv(points, dpi > 0 ? dpi : 96, 72);
}

class Win32Memo : public ViewerTextArea {
 public:
  explicit Win32Memo(HWND edit) : edit_(edit) {
    SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);  // the default stops at 32767 characters
  }

  void SetFont(const std::string& name, int points) override {
    // FIXED_PITCH makes the font mapper fall back on a fixed-pitch face when the name is missing.
    UniqueFont font(CreateFontA(-PointsToPixels(points), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, name.c_str()));
    if (!font) RaiseLastOSError();
    SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    font_ = std::move(font);  // the control uses it until the next one is set
  }

  void AddLine(const std::string& text) override {
    // Every line this control gets ends in CR LF, so the end of its text is the start of a line.
    std::string line = text + "\r\n";
    WPARAM end = static_cast<WPARAM>(TextLength());
    SendMessageA(edit_, EM_SETSEL, end, static_cast<LPARAM>(end));
    SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(edit_, EM_SCROLLCARET, 0, 0);
  }

  std::string Text() const override {
    std::string text(TextLength() + 1, '\0');
    int copied = GetWindowTextA(edit_, text.data(), static_cast<int>(text.size()));
    text.resize(copied > 0 ? copied : 0);
    return text;
  }
  std::size_t TextLength() const override {
    int length = GetWindowTextLengthA(edit_);
    return length > 0 ? length : 0;
  }

  std::size_t SelStart() const override { return Selection().first; }
  std::size_t SelLength() const override {
    auto [start, end] = Selection();
    return end - start;
  }
  void SetSelStart(std::size_t position) override {
    SendMessageA(edit_, EM_SETSEL, position, static_cast<LPARAM>(position));
  }
  void SetSelLength(std::size_t length) override {
    std::size_t start = SelStart();
    SendMessageA(edit_, EM_SETSEL, start, static_cast<LPARAM>(start + length));
  }

 private:
  std::pair<std::size_t, std::size_t> Selection() const {
    DWORD start = 0, end = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  HWND edit_;  // owned by the form
  UniqueFont font_;
};

class Win32Form : public ViewerWindow {
 public:
  Win32Form();
  ~Win32Form() override {
    // Messages sent while the windows go away must no longer find this object.
    SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, 0);
  }

  void SetCaption(const std::string& caption) override {
    SetWindowTextA(window_.Get(), caption.c_str());
  }
  std::string Caption() const override {
    std::string caption(GetWindowTextLengthA(window_.Get()) + 1, '\0');
    caption.resize(GetWindowTextA(window_.Get(), caption.data(), int(caption.size())));
    return caption;
  }
  void SetSize(int width, int height) override {
    SetWindowPos(window_.Get(), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  int Width() const override { return Bounds().right - Bounds().left; }
  int Height() const override { return Bounds().bottom - Bounds().top; }
  void CenterOnScreen() override {
    int x = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
    SetWindowPos(window_.Get(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  ViewerTextArea& Memo() override { return *memo_; }

  void SetShortcut(char letter, std::function<void()> action) override {
    shortcuts_[letter] = std::move(action);
  }

  void Show() override {
    ShowWindow(window_.Get(), SW_SHOWNORMAL);
    SetForegroundWindow(window_.Get());  // a window the user just asked for takes the keyboard
  }
  bool Visible() const override { return IsWindowVisible(window_.Get()); }
  void SetFocus() override {
    if (IsIconic(window_.Get())) ShowWindow(window_.Get(), SW_RESTORE);
    SetForegroundWindow(window_.Get());
    ::SetFocus(edit_);
  }

  void HideWindow() override { ShowWindow(window_.Get(), SW_HIDE); }
  void MinimizeWindow() override { ShowWindow(window_.Get(), SW_MINIMIZE); }

  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  RECT Bounds() const {
    RECT bounds{};
    GetWindowRect(window_.Get(), &bounds);
    return bounds;
  }

 public:
  // The window's own keys, taken from the loop before the focused control sees them, so that they
  // work wherever the focus is inside the window: Escape closes, Ctrl + letter runs a shortcut.
  bool HandleKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (message.wParam == VK_ESCAPE) {
      Close();
      return true;
    }
    if (message.wParam < 'A' || message.wParam > 'Z' || GetKeyState(VK_CONTROL) >= 0) return false;
    auto found = shortcuts_.find(static_cast<char>(message.wParam - 'A' + 'a'));
    if (found == shortcuts_.end()) return false;
    found->second();
    return true;
  }

 private:
  std::unique_ptr<Win32Memo> memo_;  // its font outlives the control, which goes with window_
  UniqueWindow window_;
  HWND edit_ = nullptr;  // a child: destroyed with the window
  std::map<char, std::function<void()>> shortcuts_;
};

Win32Form* FormOf(HWND window) {
  return reinterpret_cast<Win32Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Form::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Form* form = FormOf(window);
  if (form) {
    try {
      switch (message) {
        case WM_SIZE:
          MoveWindow(form->edit_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
          return 0;
        case WM_SETFOCUS:
          ::SetFocus(form->edit_);
          return 0;
        case WM_CLOSE:
          form->Close();
          return 0;
      }
    } catch (...) {
      // Nothing may unwind through the system's callback; the window stays as it is.
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK WakeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunJobs) {
    Application::Instance().RunJobs();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Once, on the viewer thread: the window classes and the wake-up window.
void StartViewerThread() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA form{};
  form.lpfnWndProc = &Win32Form::FormProc;
  form.hInstance = instance;
  form.hCursor = LoadCursor(nullptr, IDC_ARROW);
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = kFormClass;
  WNDCLASSA wake{};
  wake.lpfnWndProc = &WakeProc;
  wake.hInstance = instance;
  wake.lpszClassName = kWakeClass;
  if (!RegisterClassA(&form) || !RegisterClassA(&wake)) RaiseLastOSError();
  HWND window =
      CreateWindowExA(0, kWakeClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (!window) RaiseLastOSError();
  wakeWindow = window;
  viewer::WakeViewerThread();  // for jobs posted before there was anybody to wake
}

Win32Form::Win32Form() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  window_.Reset(CreateWindowExA(
      WS_EX_TOOLWINDOW, kFormClass, "", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
      CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, nullptr, nullptr, instance, nullptr));
  if (!window_) RaiseLastOSError();
  RECT client{};
  GetClientRect(window_.Get(), &client);
  edit_ =
      CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                          ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                      0, 0, client.right, client.bottom, window_.Get(), nullptr, instance, nullptr);
  if (!edit_) RaiseLastOSError();
  memo_ = std::make_unique<Win32Memo>(edit_);
  SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Dispatch(MSG& message) {
  if (message.hwnd) {
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    char name[32] = "";
    bool ours = top && GetClassNameA(top, name, sizeof name) && std::strcmp(name, kFormClass) == 0;
    Win32Form* form = ours ? FormOf(top) : nullptr;
    try {
      if (form && form->HandleKey(message)) return;
    } catch (...) {
      return;  // a shortcut reports its own failures; the key is used up either way
    }
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

}  // namespace

namespace viewer {

void WakeViewerThread() {
  if (HWND window = wakeWindow) PostMessageA(window, kRunJobs, 0, 0);
}

}  // namespace viewer

ViewerWindow& CreateViewerForm() {
  static const bool started = (StartViewerThread(), true);
  (void)started;
  return Application::Instance().Adopt(std::make_shared<Win32Form>());
}

void RunViewerLoop() {
  auto& application = Application::Instance();
  MSG message;
  while (application.AnyShown() && GetMessageA(&message, nullptr, 0, 0) > 0) Dispatch(message);
  ProcessViewerMessages();
}

void ProcessViewerMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // left for the loop that owns it
      break;
    }
    Dispatch(message);
  }
  Application::Instance().RunJobs();
}

}  // namespace platform
