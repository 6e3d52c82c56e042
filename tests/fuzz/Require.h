#pragma once
// A property a fuzz target checks: when it does not hold, the input that broke it is kept.
#include <cstdio>
#include <cstdlib>

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}
