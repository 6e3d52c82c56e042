#include "platform/timer/Timer.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/win32/HandleOwners.h"
#include "platform/timer/win32/TimerWaits.h"

// Each timer is a synchronization waitable timer that the main thread's loop waits on beside its
// message queue. Waitable timers need no window and so no desktop (which Wine now and then takes
// away between processes, and windows with it), and they can be set and cancelled from any
// thread at once. A signalled timer stays signalled once however many periods pass, so at
// most one tick is pending and missed ones are not made up.
struct TTimer::Native {
  platform::win32::UniqueHandle handle;
};

namespace platform::win32 {
namespace {

// A timer's state without waiting on it, which would take a due tick of a synchronization timer.
struct TimerBasicInformation {
  LARGE_INTEGER remainingTime;
  BOOLEAN signalled;
};
extern "C" LONG NTAPI NtQueryTimer(HANDLE timer, int informationClass, PVOID information,
                                   ULONG length, PULONG returned);
constexpr int kTimerBasicInformation = 0;

// One wait covers the timers and the loop's wake-up event, and can take 63 handles beside the
// message queue.
constexpr std::size_t kMostTimers = MAXIMUM_WAIT_OBJECTS - 2;

std::mutex registryLock;
std::vector<TimerWait>& Registry() {
  static std::vector<TimerWait> timers;
  return timers;
}

}  // namespace

std::vector<TimerWait> TimerWaits() {
  std::lock_guard<std::mutex> guard(registryLock);
  return Registry();
}

}  // namespace platform::win32

TTimer::Native* TTimer::CreateNative(TTimer& owner) {
  using namespace platform::win32;
  std::lock_guard<std::mutex> guard(registryLock);
  if (Registry().size() >= kMostTimers) throw EOutOfResources("Not enough timers available");
  UniqueHandle handle(CreateWaitableTimerA(nullptr, FALSE, nullptr));
  if (!handle) throw EOutOfResources("Not enough timers available");
  Registry().push_back({handle.Get(), &owner});
  return std::make_unique<Native>(Native{std::move(handle)}).release();
}

void TTimer::ArmNative(Native& native, std::uint32_t milliseconds) {
  // The period is a LONG: longer intervals tick at its limit, as SetTimer's do at theirs.
  LONG period = static_cast<LONG>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF));
  LARGE_INTEGER due;
  due.QuadPart = -static_cast<LONGLONG>(period) * 10000;  // relative, in 100 ns units
  if (!SetWaitableTimer(native.handle.Get(), &due, period, nullptr, nullptr, FALSE))
    throw EOutOfResources("Not enough timers available");
}

void TTimer::DisarmNative(Native& native) noexcept {
  CancelWaitableTimer(native.handle.Get());
  // Cancelling leaves a due tick signalled; taking it here drops it.
  WaitForSingleObject(native.handle.Get(), 0);
}

bool TTimer::DueNative(const Native& native) noexcept {
  platform::win32::TimerBasicInformation state{};
  return platform::win32::NtQueryTimer(native.handle.Get(), platform::win32::kTimerBasicInformation,
                                       &state, sizeof state, nullptr) >= 0 &&
         state.signalled;
}

void TTimer::DestroyNative(Native* native) noexcept {
  using namespace platform::win32;
  // The timer leaves the loop's waits before its owner closes it.
  std::unique_ptr<Native> owned(native);
  if (!owned) return;
  {
    std::lock_guard<std::mutex> guard(registryLock);
    auto& timers = Registry();
    timers.erase(
        std::remove_if(timers.begin(), timers.end(),
                       [&](const TimerWait& wait) { return wait.handle == owned->handle.Get(); }),
        timers.end());
  }
}
