#pragma once
// The periodic tick source and the main thread's message loop that delivers its ticks.
//
// TTimer's rules are portable (platform/timer/common/Timer.cpp): the timer is armed only while
// Enabled is true, Interval is not 0 and OnTimer is set; changing any of them re-evaluates the
// timer at once; assigning the current value does nothing. Each platform supplies the system
// timer behind it (platform/timer/posix/Timer.cpp: a timerfd in the loop's epoll set;
// platform/timer/win32: a waitable timer the loop waits on beside its messages) and the loop
// (RunMessageLoop).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class TTimer;

// The tick handler; Sender is the timer.
using NotifyEvent = std::function<void(TTimer& Sender)>;

class TTimer {
 public:
  // Created on the thread that runs the message loop (the main thread): its ticks come there.
  // Disarmed; Interval 1000, as the component's own default.
  TTimer();
  // Disarms first. On the creating thread, once the loop no longer runs or between ticks.
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  // The setters may be called from any thread; each re-evaluates the armed state at once.
  // Arming can raise EOutOfResources("Not enough timers available") when the system refuses a
  // timer; the property keeps its new value then.
  std::uint32_t Interval() const;
  void SetInterval(std::uint32_t milliseconds);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  void SetOnTimer(NotifyEvent handler);
  // Whether a tick has come due that the loop has not taken yet; it stays where it is.
  bool TickDue() const;

  // Called by the platform's message loop for one due tick: runs OnTimer when the timer is
  // still armed; exceptions pass on to the loop, which hands them to its handler. At most one
  // tick is pending at a time and missed ticks are not made up (the platform collapses them).
  void Tick();

  // The platform's system timer, opaque to the portable part.
  struct Native;

 private:
  void UpdateTimer();  // with lock_ held

  // Per platform: make what the timer needs on the creating thread (no arming), arm it with a
  // period, disarm it (also dropping a tick already due), tell a due tick, and free it. Arm and
  // disarm come from any thread, with lock_ held, and must not wait for a tick in progress on the
  // loop's thread.
  static Native* CreateNative(TTimer& owner);
  static void ArmNative(Native& native, std::uint32_t milliseconds);  // EOutOfResources
  static void DisarmNative(Native& native) noexcept;
  static bool DueNative(const Native& native) noexcept;
  static void DestroyNative(Native* native) noexcept;

  mutable std::mutex lock_;
  std::uint32_t interval_ = 1000;
  bool enabled_ = false;
  bool armed_ = false;
  NotifyEvent onTimer_;
  std::unique_ptr<Native, void (*)(Native*)> native_;
};

namespace platform {

// What the message loop does with an exception that left a tick (the host's exception handler).
using ExceptionHandler = std::function<void(std::exception_ptr)>;

// Runs on the main thread: takes and dispatches its messages (timer ticks through TTimer::Tick),
// blocking while there are none, until QuitMessageLoop; an exception that leaves a tick goes to
// onException and the loop goes on. Windows: MsgWaitForMultipleObjectsEx over the timers and a
// wake-up event, then PeekMessage/DispatchMessage, WM_ENDSESSION handled and ignored. Linux: epoll
// over the timers' timerfds and a wake-up eventfd.
void RunMessageLoop(const ExceptionHandler& onException);

// From any thread: makes RunMessageLoop return. A quit that comes before the loop runs is kept
// and ends the next run at once (Windows: a flag and the wake-up event; Linux: the eventfd).
void QuitMessageLoop();

}  // namespace platform
