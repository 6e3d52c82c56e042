#include <windows.h>

#include <atomic>
#include <vector>

#include "platform/base/OSError.h"
#include "platform/timer/Timer.h"
#include "platform/timer/win32/TimerWaits.h"

namespace platform {
namespace {

// A quit is a flag rather than WM_QUIT, so that one asked for before the loop runs, or from a
// thread that cannot know the main thread, still ends the next run; the event wakes the wait.
std::atomic<bool> quitRequested{false};

HANDLE WakeEvent() {
  static const HANDLE event = [] {
    HANDLE made = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (made == nullptr) RaiseLastOSError();
    return made;
  }();
  return event;
}

// Takes the messages already queued; false when one of them was WM_QUIT.
bool DispatchQueuedMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return false;
    if (message.message == WM_ENDSESSION) continue;  // handled: a logoff does not end us
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

}  // namespace

void RunMessageLoop(const ExceptionHandler& onException) {
  HANDLE wake = WakeEvent();
  std::vector<HANDLE> handles;
  std::size_t turn = 0;
  while (!quitRequested.exchange(false) && DispatchQueuedMessages()) {
    std::vector<win32::TimerWait> timers = win32::TimerWaits();
    // The wait reports the first signalled handle; starting each wait at another timer keeps a
    // busy timer from starving the others.
    std::size_t count = timers.size();
    std::size_t first = count == 0 ? 0 : turn++ % count;
    handles.assign(1, wake);
    for (std::size_t i = 0; i < count; ++i) handles.push_back(timers[(first + i) % count].handle);
    DWORD result = MsgWaitForMultipleObjectsEx(static_cast<DWORD>(handles.size()), handles.data(),
                                               INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (result == WAIT_FAILED) RaiseLastOSError();
    std::size_t index = result - WAIT_OBJECT_0;
    if (index == 0 || index >= handles.size()) continue;  // the wake-up, or messages
    // Ticks are run here rather than in a callback of the system, so that an exception from a
    // tick reaches the handler on this thread.
    try {
      timers[(first + index - 1) % count].owner->Tick();
    } catch (...) {
      onException(std::current_exception());
    }
  }
}

void QuitMessageLoop() {
  quitRequested = true;
  SetEvent(WakeEvent());
}

}  // namespace platform
