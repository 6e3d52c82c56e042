#pragma once
// The hosts the ticks of a report pinged, from their sending lines.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "logging/readers/SharedBytes.h"

namespace report {

// The hosts the ticks pinged, in the order first seen. A changed configuration gives one more;
// past a few, the rest are only said to be there.
class PingedHosts {
 public:
  // The host of a sending line. Hosts change seldom: most lines name the host of the line
  // before, which one comparison in place finds.
  void Note(std::string_view host) {
    if (lastSeen_ < names_.size() && names_[lastSeen_].size() == host.size() &&
        SharedLength(names_[lastSeen_], host) == host.size())
      return;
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
  static constexpr std::size_t kMostNamed = 4;
  std::vector<std::string> names_;
  bool more_ = false;
  std::size_t lastSeen_ = 0;  // the index of the host named last
};

}  // namespace report
