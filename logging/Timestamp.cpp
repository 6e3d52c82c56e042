#include "logging/Timestamp.h"

#include <cctype>
#include <cstring>

#include "platform/base/Paths.h"

namespace {

void AppendNumber(std::string& out, int value, int digits) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < digits) out.append(digits - text.size(), '0');
  out += text;
}

// The text of the parts at that moment.
std::string FormatParts(const std::vector<PicturePart>& parts, const platform::LocalDateTime& at,
                        const platform::FormatSettings& settings) {
  std::string out;
  for (const PicturePart& part : parts) {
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
      case 'h': {
        int hour = at.hour;
        if (part.twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        AppendNumber(out, hour, digits);
        break;
      }
      case 'n':
        AppendNumber(out, at.minute, digits);
        break;
      case 's':
        AppendNumber(out, at.second, digits);
        break;
      case 'a':
        out += at.hour < 12 ? settings.timeAmString : settings.timePmString;
        break;
      default:
        out += part.text;
    }
  }
  return out;
}

}  // namespace

std::vector<PicturePart> ReadPicture(const std::string& picture,
                                     const platform::FormatSettings& settings) {
  std::vector<PicturePart> parts;
  // Adjacent literal text is joined into one part, so two fields have at most one text part
  // between them.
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
      // An unclosed quote takes the rest of the picture; i then ends one past the size, which the
      // loop's test allows for.
      if (end == std::string::npos) end = picture.size();
      text(picture.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    // strchr also finds the terminating NUL, so a NUL in the picture has to be ruled out first.
    bool field = letter != '\0' && std::strchr("dmyhns", letter) != nullptr;
    std::size_t run = 1;
    while (field && i + run < picture.size() &&
           std::tolower(static_cast<unsigned char>(picture[i + run])) == letter) {
      ++run;
    }
    if (field) {
      // Text between fields leaves afterHour set, so the mm of hh:mm is minutes; any other field
      // clears it, so in hh:nn mm it is the month.
      parts.push_back({letter == 'm' && afterHour ? 'n' : letter, run, {}});
      afterHour = letter == 'h';
    } else if (c == '/') {
      text(std::string(1, settings.dateSeparator));
    } else if (c == ':') {
      text(std::string(1, settings.timeSeparator));
    } else {
      text(std::string(1, c));
    }
    i += run;
  }
  return parts;
}

std::vector<PicturePart> LongTimePicture(const platform::FormatSettings& settings) {
  const std::string separator(1, settings.timeSeparator);
  std::vector<PicturePart> parts = {
      {'h', settings.hourLeadingZero ? 2u : 1u, {}, settings.twelveHour},
      {'\0', 0, separator},
      {'n', 2, {}},
      {'\0', 0, separator},
      {'s', 2, {}}};
  if (!settings.twelveHour) return parts;
  const PicturePart designator{'a', 0, {}}, blank{'\0', 0, " "};
  if (settings.designatorFirst) {
    parts.insert(parts.begin(), {designator, blank});
  } else {
    parts.insert(parts.end(), {blank, designator});
  }
  return parts;
}

std::string FormatDateTime(const std::string& picture, const platform::LocalDateTime& at,
                           const platform::FormatSettings& settings) {
  return FormatParts(ReadPicture(picture, settings), at, settings);
}

std::string DateTimeToString(const platform::LocalDateTime& at,
                             const platform::FormatSettings& settings) {
  std::string text = FormatDateTime(settings.shortDateFormat, at, settings);
  if (at.hour != 0 || at.minute != 0 || at.second != 0)
    text += ' ' + FormatParts(LongTimePicture(settings), at, settings);
  return text;
}

// The picture holds no separator and no designator, so the settings do not affect the name:
// app.log on 31 January 2024 at 23:59:08 becomes app_240131_235908.log.
std::string RotatedLogName(const std::string& logPath, const platform::LocalDateTime& at) {
  return platform::ChangeFileExt(
      logPath, FormatDateTime("_YYMMDD_HHNNSS'.log'", at, platform::FormatSettings{}));
}
