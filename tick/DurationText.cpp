#include "tick/DurationText.h"

#include <cstdio>

namespace tick {

std::string DurationText(std::int64_t seconds, DurationForm form) {
  if (seconds < 0) seconds = 0;
  std::int64_t hours = seconds / 3600, minutes = seconds / 60 % 60;
  if (form == DurationForm::Clock) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(hours),
                  static_cast<int>(minutes), static_cast<int>(seconds % 60));
    return text;
  }
  std::int64_t days = seconds / 86400;
  hours %= 24;
  std::string text;
  if (days > 0) text += std::to_string(days) + " d ";
  if (days > 0 || hours > 0) text += std::to_string(hours) + " h ";
  if (days > 0 || hours > 0 || minutes > 0) text += std::to_string(minutes) + " min ";
  return text + std::to_string(seconds % 60) + " s";
}

}  // namespace tick
