#include "platform/Timer.h"

#include <windows.h>

#include <memory>

#include "platform/Exception.h"
#include "platform/win32/TimerWindow.h"

// Each timer has a message-only window of the thread that creates it (message-only windows need
// no display, which a service does not have). SetTimer and KillTimer on a window of another
// thread of the same process act at once, so the service thread arms and disarms without
// waiting for the main thread; the ticks still come to the main thread's queue, as WM_TIMER,
// which the system keeps at most once per timer and removes on KillTimer.
struct TTimer::Native {
  HWND window;
};

namespace platform::win32 {
namespace {

constexpr UINT_PTR kTimerId = 1;

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      return 0;  // handled: a logoff does not end the service
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Under load Wine now and then refuses a window or a timer for a moment; a few short retries
// tell that from a system that really has none to give.
template <typename Attempt>
auto WithRetries(Attempt attempt) {
  auto result = attempt();
  for (int retry = 0; !result && retry < 10; ++retry) {
    Sleep(20);
    result = attempt();
  }
  return result;
}

ATOM TimerWindowClass() {
  static const ATOM atom = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TimerWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QuelterPingTimer";
    return WithRetries([&windowClass] { return RegisterClassA(&windowClass); });
  }();
  return atom;
}

}  // namespace

TTimer* TimerOfMessage(const MSG& message) {
  if (message.message != WM_TIMER || message.wParam != kTimerId || message.hwnd == nullptr)
    return nullptr;
  if (GetClassLongPtrA(message.hwnd, GCW_ATOM) != TimerWindowClass()) return nullptr;
  return reinterpret_cast<TTimer*>(GetWindowLongPtrA(message.hwnd, GWLP_USERDATA));
}

}  // namespace platform::win32

TTimer::Native* TTimer::CreateNative(TTimer& owner) {
  ATOM windowClass = platform::win32::TimerWindowClass();
  HWND window = nullptr;
  if (windowClass != 0) {
    window = platform::win32::WithRetries([windowClass] {
      return CreateWindowExA(0, MAKEINTATOM(windowClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    });
  }
  if (window == nullptr) throw EOutOfResources("Not enough timers available");
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&owner));
  return std::make_unique<Native>(Native{window}).release();
}

void TTimer::ArmNative(Native& native, std::uint32_t milliseconds) {
  HWND window = native.window;
  if (platform::win32::WithRetries([window, milliseconds] {
        return SetTimer(window, platform::win32::kTimerId, milliseconds, nullptr);
      }) == 0)
    throw EOutOfResources("Not enough timers available");
}

void TTimer::DisarmNative(Native& native) noexcept {
  KillTimer(native.window, platform::win32::kTimerId);
}

void TTimer::DestroyNative(Native* native) noexcept {
  std::unique_ptr<Native> owned(native);
  if (owned) DestroyWindow(owned->window);
}
