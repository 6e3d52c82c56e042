#pragma once
// A change of the host's state as the change command is told of it.
#include <cstdint>
#include <string>

namespace monitor {

// What the program is told through its environment (QUELT_STATE, QUELT_HOST, QUELT_SINCE,
// QUELT_PREVIOUS_SECONDS, QUELT_OUTCOME).
struct ChangeNotice {
  std::string state;                 // "down" or "up"
  std::string host;                  // as configured
  std::string since;                 // the new state's first tick, ISO 8601 with the UTC offset
  std::int64_t previousSeconds = 0;  // how long the previous state lasted
  std::string outcome;               // the tick's log message or the failure's text
};

}  // namespace monitor
