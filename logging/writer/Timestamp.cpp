#include "logging/writer/Timestamp.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <utility>

#include "platform/base/Paths.h"

namespace {

void AppendNumber(std::string& out, int value, int digits) {
  char text[16];
  std::size_t length =
      static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text);
  if (static_cast<int>(length) < digits) out.append(digits - length, '0');
  out.append(text, length);
}

// Appends the text of the parts at that moment.
void AppendParts(std::string& out, const std::vector<PicturePart>& parts,
                 const platform::LocalDateTime& at, const platform::FormatSettings& settings) {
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
  std::string text;
  AppendParts(text, ReadPicture(picture, settings), at, settings);
  return text;
}

std::string DateTimeToString(const platform::LocalDateTime& at,
                             const platform::FormatSettings& settings) {
  std::string text;
  DateTimeWriter(settings).Write(at, text);
  return text;
}

DateTimeWriter::DateTimeWriter(platform::FormatSettings settings)
    : settings_(std::move(settings)),
      date_(ReadPicture(settings_.shortDateFormat, settings_)),
      time_(LongTimePicture(settings_)) {}

void DateTimeWriter::Write(const platform::LocalDateTime& at, std::string& text) const {
  text.clear();
  AppendParts(text, date_, at, settings_);
  if (at.hour == 0 && at.minute == 0 && at.second == 0) return;
  text += ' ';
  AppendParts(text, time_, at, settings_);
}

std::string RotatedLogName(const std::string& logPath, const platform::LocalDateTime& at) {
  return platform::ChangeFileExt(
      logPath, FormatDateTime("_YYMMDD_HHNNSS'.log'", at, platform::FormatSettings{}));
}
