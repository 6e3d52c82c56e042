#pragma once
// How long a state lasted, in one of two fixed forms.
#include <cstdint>
#include <string>

namespace tick {

enum class DurationForm {
  Words,  // for people, in the system log: "45 s", "2 min 5 s", "1 h 0 min 5 s", "3 d 4 h 0 min 0
          // s"
  Clock,  // for the report's columns: "27:03:09", hours not wrapped into days
};

// A negative duration (a clock set back) reads as none.
std::string DurationText(std::int64_t seconds, DurationForm form);

}  // namespace tick
