#include "platform/files/common/LocaleMapping.h"

#include <cctype>
#include <cstring>

namespace platform {
namespace {

// Expands the strftime shorthands that stand for whole pictures.
std::string ExpandShorthands(const std::string& format, const std::string& amPmFormat) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    char c = format[++i];
    switch (c) {
      case 'D':
        out += "%m/%d/%y";
        break;
      case 'F':
        out += "%Y-%m-%d";
        break;
      case 'T':
        out += "%H:%M:%S";
        break;
      case 'R':
        out += "%H:%M";
        break;
      case 'r':
        out += amPmFormat.empty() ? "%I:%M:%S %p" : amPmFormat;
        break;
      default:
        out += '%';
        out += c;
    }
  }
  return out;
}

// One conversion of a strftime picture: its flag ('-', '_', '0' or none) and its letter.
struct Directive {
  char flag = '\0';
  char letter = '\0';
};

// Reads the directive at format[i] (a '%'), moving i to its last character.
Directive ReadDirective(const std::string& format, std::size_t& i) {
  Directive d;
  if (i + 1 < format.size() && std::strchr("-_0^#", format[i + 1]) != nullptr) {
    d.flag = format[++i];
  }
  while (i + 1 < format.size() && std::isdigit(static_cast<unsigned char>(format[i + 1]))) ++i;
  if (i + 1 < format.size()) d.letter = format[++i];
  return d;
}

bool Unpadded(const Directive& d) { return d.flag == '-' || d.flag == '_'; }

// The picture letters for one D_FMT conversion: %d and %0d two digits, %e, %-d and %_d one or
// two; %m two, %-m one or two; %y two and %Y four. Names (%a %b ...) have no place in the short
// date picture and give their numbers, or nothing for a weekday.
const char* DateLetters(const Directive& d) {
  switch (d.letter) {
    case 'd':
      return Unpadded(d) ? "d" : "dd";
    case 'e':
      return d.flag == '0' ? "dd" : "d";
    case 'm':
    case 'b':
    case 'B':
    case 'h':
      return Unpadded(d) ? "m" : "mm";
    case 'y':
      return "yy";
    case 'Y':
      return "yyyy";
    case '%':
      return "'%'";
    default:
      return "";
  }
}

// D_FMT becomes the short date picture. The first literal character is the date separator and
// stands as '/'; other literal text is quoted. An empty D_FMT keeps the default m/d/yy.
void ReadDateFormat(const std::string& dateFormat, const std::string& amPmFormat,
                    FormatSettings& s) {
  std::string date = ExpandShorthands(dateFormat, amPmFormat);
  if (date.empty()) return;
  std::string picture;
  bool haveSeparator = false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    if (date[i] == '%') {
      picture += DateLetters(ReadDirective(date, i));
      continue;
    }
    if (!haveSeparator) {
      s.dateSeparator = date[i];
      haveSeparator = true;
    }
    if (date[i] == s.dateSeparator) {
      picture += '/';
    } else {
      picture += '"';
      picture += date[i];
      picture += '"';
    }
  }
  s.shortDateFormat = picture;
}

// T_FMT (through %r, T_FMT_AMPM) gives the clock: %I or %l (or a %p) a 12-hour clock; %H and %I
// a leading zero, %k, %l and the '-' or '_' flags none; the character after the hour the time
// separator; a %p before the hour puts the designator first.
void ReadTimeFormat(const std::string& timeFormat, const std::string& amPmFormat,
                    FormatSettings& s) {
  std::string time = ExpandShorthands(timeFormat, amPmFormat);
  bool sawHour = false, haveSeparator = false;
  for (std::size_t i = 0; i < time.size(); ++i) {
    if (time[i] != '%') {
      if (sawHour && !haveSeparator) {
        s.timeSeparator = time[i];
        haveSeparator = true;
      }
      continue;
    }
    Directive d = ReadDirective(time, i);
    if (d.letter == 'p' || d.letter == 'P') {
      s.twelveHour = true;
      if (!sawHour) s.designatorFirst = true;
    } else if (!sawHour && std::strchr("HIkl", d.letter) != nullptr) {
      sawHour = true;
      s.twelveHour = s.twelveHour || d.letter == 'I' || d.letter == 'l';
      s.hourLeadingZero = (d.letter == 'H' || d.letter == 'I') && !Unpadded(d);
    }
  }
}

}  // namespace

FormatSettings SettingsFromLangInfo(const LangInfoTime& info) {
  FormatSettings s;
  ReadDateFormat(info.dateFormat, info.timeFormatAmPm, s);
  ReadTimeFormat(info.timeFormat, info.timeFormatAmPm, s);
  if (!info.am.empty()) s.timeAmString = info.am;
  if (!info.pm.empty()) s.timePmString = info.pm;
  return s;
}

// As the Windows run time does it: the short date picture as given (its separator stands there
// literally), the first characters of the separators, and the clock from the three numbers.
FormatSettings SettingsFromLocaleInfo(const LocaleInfoTime& info) {
  FormatSettings s;
  if (!info.shortDate.empty()) s.shortDateFormat = info.shortDate;
  if (!info.dateSep.empty()) s.dateSeparator = info.dateSep[0];
  if (!info.timeSep.empty()) s.timeSeparator = info.timeSep[0];
  s.twelveHour = info.clock == "0";
  s.hourLeadingZero = info.leadingZero == "1";
  s.designatorFirst = info.markPosition == "1";
  s.timeAmString = info.am;
  s.timePmString = info.pm;
  return s;
}

}  // namespace platform
