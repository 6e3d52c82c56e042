#include <windows.h>

#include <atomic>

#include "platform/Timer.h"
#include "platform/win32/MainThread.h"
#include "platform/win32/TimerWindow.h"

namespace platform {
namespace {

std::atomic<DWORD> mainThread{0};
// A quit is a flag rather than WM_QUIT alone, so that one asked for before the main thread is
// known, or before its loop runs, still ends the next run.
std::atomic<bool> quitRequested{false};

}  // namespace

namespace win32 {

void MakeMainThreadQueue() {
  MSG message;
  // The first call of a message function gives a thread its queue.
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  mainThread = GetCurrentThreadId();
}

}  // namespace win32

void RunMessageLoop(const TExceptionHandler& onException) {
  if (mainThread == 0) win32::MakeMainThreadQueue();
  MSG message;
  while (!quitRequested.exchange(false) && GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Ticks are run here rather than in a window procedure, so that an exception from a tick
    // never crosses the system's callback and reaches the handler on this thread.
    if (TTimer* timer = win32::TimerOfMessage(message)) {
      try {
        timer->Tick();
      } catch (...) {
        onException(std::current_exception());
      }
      continue;
    }
    if (message.message == WM_ENDSESSION) continue;  // handled: a logoff does not end us
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void QuitMessageLoop() {
  quitRequested = true;
  // Wakes a loop that waits in GetMessage; it then sees the flag.
  if (DWORD thread = mainThread) PostThreadMessageA(thread, WM_NULL, 0, 0);
}

}  // namespace platform
