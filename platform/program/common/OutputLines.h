#pragma once
// A program's output bytes cut into lines, for both platforms' program runners.
#include <cstddef>
#include <string>

#include "platform/program/Program.h"

namespace platform {

class OutputLines {
 public:
  // A line longer than this is passed on in parts of this size.
  static constexpr std::size_t kMaxLine = 2048;

  explicit OutputLines(const OutputLine& sink) : sink_(sink) {}

  // Passes on every whole line in bytes, LF or CR LF ended, without its end, until the sink
  // wants no more.
  void Feed(const char* bytes, std::size_t count);
  // Passes on what is left without a line end.
  void Finish();
  // False once the sink has said it wants no more lines: nothing more is read.
  bool Wanted() const { return wanted_; }

 private:
  void Emit(std::string line);

  const OutputLine& sink_;
  std::string pending_;
  bool wanted_ = true;
};

}  // namespace platform
