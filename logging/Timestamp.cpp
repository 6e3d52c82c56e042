#include "logging/Timestamp.h"

#include <cctype>
#include <cstring>

#include "platform/Paths.h"

namespace {

void AppendNumber(std::string& out, int value, int digits) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < digits) out.append(digits - text.size(), '0');
  out += text;
}

// The long time: hour with or without its leading zero, minutes and seconds in two digits, and
// on a 12-hour clock the designator after the time or before it.
std::string LongTime(const platform::LocalDateTime& at, const platform::FormatSettings& settings) {
  std::string time;
  int hour = at.hour;
  if (settings.TwelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
  AppendNumber(time, hour, settings.HourLeadingZero ? 2 : 1);
  time += settings.TimeSeparator;
  AppendNumber(time, at.minute, 2);
  time += settings.TimeSeparator;
  AppendNumber(time, at.second, 2);
  if (!settings.TwelveHour) return time;
  const std::string& designator = at.hour < 12 ? settings.TimeAMString : settings.TimePMString;
  return settings.DesignatorFirst ? designator + ' ' + time : time + ' ' + designator;
}

}  // namespace

std::vector<PicturePart> ReadPicture(const std::string& picture,
                                     const platform::FormatSettings& settings) {
  std::vector<PicturePart> parts;
  auto text = [&parts](const std::string& copied) {
    if (parts.empty() || parts.back().field != '\0') parts.emplace_back();
    parts.back().text += copied;
  };
  bool afterHour = false;
  for (std::size_t i = 0; i < picture.size();) {
    char c = picture[i];
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '\'' || c == '"') {
      std::size_t end = picture.find(c, i + 1);
      if (end == std::string::npos) end = picture.size();
      text(picture.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    bool field = letter != '\0' && std::strchr("dmyhns", letter) != nullptr;
    std::size_t run = 1;
    while (field && i + run < picture.size() &&
           std::tolower(static_cast<unsigned char>(picture[i + run])) == letter) {
      ++run;
    }
    if (field) {
      parts.push_back({letter == 'm' && afterHour ? 'n' : letter, run, {}});
      afterHour = letter == 'h';
    } else if (c == '/') {
      text(std::string(1, settings.DateSeparator));
    } else if (c == ':') {
      text(std::string(1, settings.TimeSeparator));
    } else {
      text(std::string(1, c));
    }
    i += run;
  }
  return parts;
}

std::string FormatDateTime(const std::string& picture, const platform::LocalDateTime& at,
                           const platform::FormatSettings& settings) {
  std::string out;
  for (const PicturePart& part : ReadPicture(picture, settings)) {
    int digits = part.run >= 2 ? 2 : 1;
    switch (part.field) {
      case 'd':
        AppendNumber(out, at.day, digits);
        break;
      case 'm':
        AppendNumber(out, at.month, digits);
        break;
      case 'y':
        if (part.run <= 2)
          AppendNumber(out, at.year % 100, 2);
        else
          AppendNumber(out, at.year, 4);
        break;
      case 'h':
        AppendNumber(out, at.hour, digits);
        break;
      case 'n':
        AppendNumber(out, at.minute, digits);
        break;
      case 's':
        AppendNumber(out, at.second, digits);
        break;
      default:
        out += part.text;
    }
  }
  return out;
}

std::string DateTimeToString(const platform::LocalDateTime& at,
                             const platform::FormatSettings& settings) {
  std::string text = FormatDateTime(settings.ShortDateFormat, at, settings);
  if (at.hour != 0 || at.minute != 0 || at.second != 0) text += ' ' + LongTime(at, settings);
  return text;
}

std::string RotatedLogName(const std::string& logPath, const platform::LocalDateTime& at) {
  return platform::ChangeFileExt(
      logPath, FormatDateTime("_YYMMDD_HHNNSS'.log'", at, platform::FormatSettings{}));
}
