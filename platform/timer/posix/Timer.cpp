#include "platform/timer/Timer.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/base/OSError.h"
#include "platform/base/posix/UniqueFd.h"

struct TTimer::Native {
  explicit Native(TTimer& timer) : owner(timer) {}
  TTimer& owner;
  // Made on first arming (any thread, with the timer's lock held), so that a refusal is the
  // arming's failure; read by the loop.
  std::atomic<int> fd{-1};
  platform::posix::UniqueFd owned;
};

namespace {

// The main thread's loop: one epoll set over every timer's timerfd and a wake-up eventfd.
class MainLoop {
 public:
  static MainLoop& Get() {
    static MainLoop loop;
    return loop;
  }

  int Poll() const { return poll_.Get(); }

  void Run(const platform::ExceptionHandler& onException) {
    epoll_event events[8];
    for (;;) {
      int n = epoll_wait(poll_.Get(), events, 8, -1);
      if (n < 0) {
        if (errno == EINTR) continue;
        platform::RaiseLastOSError();
      }
      for (int i = 0; i < n; ++i) {
        if (events[i].data.ptr == nullptr) {
          std::uint64_t count;
          (void)!read(wake_.Get(), &count, sizeof count);
          return;
        }
        auto* native = static_cast<TTimer::Native*>(events[i].data.ptr);
        // Any number of expirations is one tick: missed ticks are not made up.
        std::uint64_t expirations = 0;
        if (read(native->fd, &expirations, sizeof expirations) != sizeof expirations) continue;
        try {
          native->owner.Tick();
        } catch (...) {
          onException(std::current_exception());
        }
      }
    }
  }

  void Quit() const {
    std::uint64_t one = 1;
    (void)!write(wake_.Get(), &one, sizeof one);
  }

 private:
  MainLoop() : poll_(epoll_create1(EPOLL_CLOEXEC)), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!poll_ || !wake_) platform::RaiseLastOSError();
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr;
    if (epoll_ctl(poll_.Get(), EPOLL_CTL_ADD, wake_.Get(), &event) < 0) {
      platform::RaiseLastOSError();
    }
  }

  platform::posix::UniqueFd poll_;
  platform::posix::UniqueFd wake_;
};

[[noreturn]] void RefuseTimer() { throw EOutOfResources("Not enough timers available"); }

}  // namespace

TTimer::Native* TTimer::CreateNative(TTimer& owner) {
  MainLoop::Get();  // the loop exists before any thread can arm a timer
  return std::make_unique<Native>(owner).release();
}

void TTimer::ArmNative(Native& native, std::uint32_t milliseconds) {
  if (native.fd < 0) {
    platform::posix::UniqueFd fd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    if (!fd) RefuseTimer();
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = &native;
    if (epoll_ctl(MainLoop::Get().Poll(), EPOLL_CTL_ADD, fd.Get(), &event) < 0) RefuseTimer();
    native.fd = fd.Get();
    native.owned = std::move(fd);
  }
  itimerspec period{};
  period.it_interval.tv_sec = milliseconds / 1000;
  period.it_interval.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  period.it_value = period.it_interval;
  if (timerfd_settime(native.fd, 0, &period, nullptr) < 0) RefuseTimer();
}

void TTimer::DisarmNative(Native& native) noexcept {
  if (native.fd < 0) return;
  // Setting a zero time also drops an expiration that is already due.
  itimerspec stop{};
  timerfd_settime(native.fd, 0, &stop, nullptr);
}

bool TTimer::DueNative(const Native& native) noexcept {
  if (native.fd < 0) return false;
  pollfd entry{native.fd, POLLIN, 0};
  return poll(&entry, 1, 0) == 1;
}

void TTimer::DestroyNative(Native* native) noexcept {
  // The descriptor leaves the epoll set before its owner closes it.
  std::unique_ptr<Native> owned(native);
  if (owned && owned->fd >= 0) epoll_ctl(MainLoop::Get().Poll(), EPOLL_CTL_DEL, owned->fd, nullptr);
}

namespace platform {

void RunMessageLoop(const ExceptionHandler& onException) { MainLoop::Get().Run(onException); }

void QuitMessageLoop() { MainLoop::Get().Quit(); }

}  // namespace platform
