#pragma once
// How many bytes two texts have in common from their start, for the readers of the log, which
// compare a line with the one before it or a host with the last one: short texts, for which the
// set-up of a call to compare them would cost more than the comparison.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Compared eight bytes at a time in place, the last eight overlapping those before.
inline std::size_t SharedLength(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  if constexpr (std::endian::native == std::endian::little) {
    if (most >= 8) {
      for (std::size_t n = 0;; n += 8) {
        if (n + 8 > most) n = most - 8;
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + n, 8);
        std::memcpy(&y, b.data() + n, 8);
        // The first byte that differs is the lowest one that does.
        if (x != y) return n + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
        if (n + 8 == most) return most;
      }
    }
  }
  std::size_t n = 0;
  while (n < most && a[n] == b[n]) ++n;
  return n;
}
