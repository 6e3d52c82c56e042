#pragma once
// The hosts the ticks of a report pinged, from their sending lines.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// The hosts the ticks pinged, in the order first seen. A changed configuration gives one more;
// past a few, the rest are only said to be there.
class PingedHosts {
 public:
  // The host of a sending line. Hosts change seldom: most lines name the host of the line
  // before, which one comparison finds.
  void Note(std::string_view host) {
    if (lastSeen_ < names_.size() && SameText(names_[lastSeen_], host)) return;
    auto known = std::find(names_.begin(), names_.end(), host);
    if (known != names_.end()) {
      lastSeen_ = static_cast<std::size_t>(known - names_.begin());
      return;
    }
    if (names_.size() == kMostNamed) {
      more_ = true;
      return;
    }
    lastSeen_ = names_.size();
    names_.emplace_back(host);
  }

  // "192.0.2.7", or "192.0.2.7, 192.0.2.8" after a change; empty without a tick.
  std::string Text() const {
    std::string text;
    for (const std::string& name : names_) text += (text.empty() ? "" : ", ") + name;
    return more_ ? text + ", ..." : text;
  }

 private:
  // Equal texts, compared eight bytes at a time in place, the last eight overlapping those
  // before: a host is a few words long, shorter than the set-up of a call to compare them.
  static bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const std::size_t size = a.size();
    if (size < 8) return a == b;
    for (std::size_t n = 0;; n += 8) {
      if (n + 8 > size) n = size - 8;
      std::uint64_t x, y;
      std::memcpy(&x, a.data() + n, 8);
      std::memcpy(&y, b.data() + n, 8);
      if (x != y) return false;
      if (n + 8 == size) return true;
    }
  }

  static constexpr std::size_t kMostNamed = 4;
  std::vector<std::string> names_;
  bool more_ = false;
  std::size_t lastSeen_ = 0;  // the index of the host named last
};

}  // namespace report
