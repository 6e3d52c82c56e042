#include "platform/timer/Timer.h"

#include <utility>

TTimer::TTimer() : native_(nullptr, &TTimer::DestroyNative) { native_.reset(CreateNative(*this)); }

TTimer::~TTimer() {
  std::lock_guard<std::mutex> guard(lock_);
  if (armed_) DisarmNative(*native_);
  armed_ = false;
}

std::uint32_t TTimer::Interval() const {
  std::lock_guard<std::mutex> guard(lock_);
  return interval_;
}

void TTimer::SetInterval(std::uint32_t milliseconds) {
  std::lock_guard<std::mutex> guard(lock_);
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  UpdateTimer();
}

bool TTimer::Enabled() const {
  std::lock_guard<std::mutex> guard(lock_);
  return enabled_;
}

void TTimer::SetEnabled(bool enabled) {
  std::lock_guard<std::mutex> guard(lock_);
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateTimer();
}

void TTimer::SetOnTimer(NotifyEvent handler) {
  std::lock_guard<std::mutex> guard(lock_);
  onTimer_ = std::move(handler);
  UpdateTimer();
}

bool TTimer::TickDue() const {
  std::lock_guard<std::mutex> guard(lock_);
  return DueNative(*native_);
}

void TTimer::UpdateTimer() {
  if (armed_) {
    DisarmNative(*native_);
    armed_ = false;
  }
  if (enabled_ && interval_ != 0 && onTimer_) {
    ArmNative(*native_, interval_);
    armed_ = true;
  }
}

void TTimer::Tick() {
  NotifyEvent handler;
  {
    // The handler runs unlocked: it may wait for a lock whose holder is setting this timer.
    std::lock_guard<std::mutex> guard(lock_);
    if (!armed_) return;
    handler = onTimer_;
  }
  handler(*this);
}
