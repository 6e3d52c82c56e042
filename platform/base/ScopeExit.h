#pragma once
// Runs a step when the scope ends, on every way out, an exception's too: for the one clean-up a
// function owes that no owning type holds.
#include <utility>

namespace platform {

template <typename Step>
class ScopeExit {
 public:
  explicit ScopeExit(Step step) : step_(std::move(step)) {}
  ~ScopeExit() { step_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Step step_;
};

}  // namespace platform
