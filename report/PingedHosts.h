#pragma once
// The hosts the ticks of a report pinged, from their sending lines.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "logging/LogMessages.h"

namespace report {

// The hosts the ticks pinged, in the order first seen. A changed configuration gives one more;
// past a few, the rest are only said to be there.
class PingedHosts {
 public:
  // A sending line of the log, whole.
  void Note(std::string_view line) {
    std::size_t at = line.find(kSendingEcho);
    if (at == std::string_view::npos) return;
    std::string_view host = line.substr(at + kSendingEcho.size());
    if (!names_.empty() && names_.back() == host) return;
    if (std::find(names_.begin(), names_.end(), host) != names_.end()) return;
    if (names_.size() == kMostNamed) {
      more_ = true;
      return;
    }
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
};

}  // namespace report
