#include "platform/program/common/OutputLines.h"

namespace platform {

void OutputLines::Feed(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count && wanted_; ++i) {
    if (bytes[i] == '\n') {
      Emit(std::move(pending_));
      pending_.clear();
    } else {
      if (pending_.size() == kMaxLine) {
        Emit(std::move(pending_));
        pending_.clear();
      }
      pending_ += bytes[i];
    }
  }
}

void OutputLines::Finish() {
  if (wanted_ && !pending_.empty()) Emit(std::move(pending_));
  pending_.clear();
}

void OutputLines::Emit(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (sink_ && !sink_(line)) wanted_ = false;
}

}  // namespace platform
