#include "logging/readers/TimestampReader.h"

#include <algorithm>
#include <chrono>

#include "logging/writer/Timestamp.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One or two digits, or exactly two.
bool ReadNumber(std::string_view line, std::size_t& at, bool twoDigits, int& value) {
  if (at >= line.size() || !IsDigit(line[at])) return false;
  value = line[at++] - '0';
  if (at < line.size() && IsDigit(line[at])) {
    value = value * 10 + (line[at++] - '0');
  } else if (twoDigits) {
    return false;
  }
  return true;
}

bool ReadDigits(std::string_view line, std::size_t& at, int count, int& value) {
  if (line.size() - at < static_cast<std::size_t>(count)) return false;
  value = 0;
  for (int i = 0; i < count; ++i, ++at) {
    if (!IsDigit(line[at])) return false;
    value = value * 10 + (line[at] - '0');
  }
  return true;
}

// The texts between fields are a separator or two: compared byte by byte, in place.
bool StartsWith(std::string_view line, std::size_t at, const std::string& text) {
  if (line.size() - at < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (line[at + i] != text[i]) return false;
  }
  return true;
}

// The days of a month (1..12) in the Gregorian calendar.
int DaysInMonth(int year, int month) {
  std::chrono::year_month_day_last last{
      std::chrono::year{year},
      std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

}  // namespace

void TimestampReader::AddText(std::vector<Field>& fields, const std::string& text) {
  if (text.empty()) return;
  if (!fields.empty() && fields.back().kind == FieldKind::Text) {
    fields.back().text += text;
  } else {
    fields.push_back({FieldKind::Text, nullptr, 0, 0, text});
  }
}

// The fields follow the writer's parts one by one.
void TimestampReader::AddParts(std::vector<Field>& fields, const std::vector<PicturePart>& parts) {
  for (const PicturePart& part : parts) {
    if (part.field == '\0') {
      AddText(fields, part.text);
    } else if (part.field == 'a') {
      fields.push_back({FieldKind::Designator, nullptr, 0, 0, {}});
    } else if (part.field == 'y') {
      // The writer keeps the last two digits of the year, or all four.
      fields.push_back(part.run <= 2 ? Field{FieldKind::Number, &Parsed::year, 2, 2000, {}}
                                     : Field{FieldKind::Number, &Parsed::year, 4, 0, {}});
    } else {
      static const struct {
        char field;
        int Parsed::*target;
      } kTargets[] = {{'d', &Parsed::day},
                      {'m', &Parsed::month},
                      {'h', &Parsed::hour},
                      {'n', &Parsed::minute},
                      {'s', &Parsed::second}};
      for (const auto& t : kTargets) {
        if (t.field == part.field)
          fields.push_back({FieldKind::Number, t.target, part.run >= 2 ? 2 : 0, 0, {}});
      }
      twelveHour_ = twelveHour_ || part.twelveHour;
    }
  }
}

TimestampReader::TimestampReader(const platform::FormatSettings& settings)
    : am_(settings.timeAmString), pm_(settings.timePmString) {
  AddParts(date_, ReadPicture(settings.shortDateFormat, settings));
  AddParts(time_, LongTimePicture(settings));
  for (std::size_t i = 0; i < time_.size() && time_[i].kind != FieldKind::Designator; ++i) {
    if (time_[i].target == &Parsed::second) {
      if (i > 0 && time_[i - 1].kind == FieldKind::Text && time_[i].digits == 2) secondsField_ = i;
      secondsLast_ = secondsField_ > 0 && secondsField_ + 1 == time_.size() && !twelveHour_;
      const std::size_t minute = secondsField_ - 2;
      if (secondsLast_ && secondsField_ >= 3 && time_[minute].target == &Parsed::minute &&
          time_[minute].digits == 2 && time_[minute - 1].kind == FieldKind::Text) {
        minuteField_ = minute;
      }
      break;
    }
  }
}

bool TimestampReader::ReadFields(const std::vector<Field>& fields, std::size_t first,
                                 std::size_t last, std::string_view line, std::size_t& at,
                                 Parsed& parsed) const {
  for (std::size_t i = first; i < last; ++i) {
    const Field& field = fields[i];
    bool ok = true;
    switch (field.kind) {
      case FieldKind::Number:
        ok = field.digits > 2 ? ReadDigits(line, at, field.digits, parsed.*field.target)
                              : ReadNumber(line, at, field.digits == 2, parsed.*field.target);
        parsed.*field.target += field.offset;
        break;
      case FieldKind::Designator: {
        // The longer of the two when both match, so that neither hides the other.
        bool am = StartsWith(line, at, am_), pm = StartsWith(line, at, pm_);
        if (am && pm) am = am_.size() >= pm_.size();
        ok = am || pm;
        parsed.pm = !am;
        at += am ? am_.size() : pm_.size();
        break;
      }
      case FieldKind::Text:
        ok = StartsWith(line, at, field.text);
        at += field.text.size();
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// The date and the blank after it: the length read, 0 without one.
std::size_t TimestampReader::ReadDate(std::string_view line, Parsed& date) {
  std::size_t pos = 0;
  if (!ReadFields(date_, 0, date_.size(), line, pos, date) || pos >= line.size() ||
      line[pos] != ' ') {
    return 0;
  }
  if (date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month)) {
    return 0;
  }
  return pos + 1;
}

// The time from start, after the date; the first `shared` bytes of line are the last line's. The
// length of the stamp with the blank after it; start alone when no time follows the date.
std::size_t TimestampReader::ReadTime(std::string_view line, std::size_t start, std::size_t shared,
                                      const Parsed& date, platform::LocalDateTime& at) {
  const bool sameMinute = minuteEnd_ > 0 && shared >= minuteEnd_;
  Parsed time = date;
  std::size_t end = start;
  bool timed;
  if (sameMinute) {
    // Within the last line's minute: only its seconds and what follows them are read, the
    // seconds directly as the two digits they always are.
    time = lastMinute_;
    end = minuteEnd_;
    timed = ReadNumber(line, end, true, time.second) &&
            (secondsField_ + 1 == time_.size() ||
             ReadFields(time_, secondsField_ + 1, time_.size(), line, end, time));
  } else {
    const std::size_t toSeconds = secondsField_ > 0 ? secondsField_ : time_.size();
    const std::size_t toMinutes = minuteField_ > 0 ? minuteField_ : toSeconds;
    timed = ReadFields(time_, 0, toMinutes, line, end, time);
    hourEnd_ = timed && minuteField_ > 0 ? end : 0;
    timed = timed && ReadFields(time_, toMinutes, toSeconds, line, end, time);
    minuteEnd_ = timed && secondsField_ > 0 ? end : 0;
    if (minuteEnd_ == 0) hourEnd_ = 0;
    lastMinute_ = time;
    timed = timed && ReadFields(time_, toSeconds, time_.size(), line, end, time);
  }
  timed = timed && end < line.size() && line[end] == ' ' && time.minute <= 59 && time.second <= 59;
  if (timed && twelveHour_) {
    timed = time.hour >= 1 && time.hour <= 12;
    time.hour = time.hour % 12 + (time.pm ? 12 : 0);
  }
  timed = timed && time.hour <= 23;
  if (!timed) {
    at = {date.year, date.month, date.day, 0, 0, 0, 0};
    return start;
  }
  at = {time.year, time.month, time.day, time.hour, time.minute, time.second, 0};
  return end + 1;
}

std::size_t TimestampReader::ReadNextMinute(std::string_view line, std::size_t shared,
                                            platform::LocalDateTime& at) {
  const std::size_t h = hourEnd_, m = minuteEnd_;
  if (h == 0 || shared < h || stampEnd_ != m + 3 || last_.size() != m + 3 || line.size() <= m + 2 ||
      line[m + 2] != ' ' || lastMinute_.hour > 23) {
    return 0;
  }
  // The separator between the minutes and the seconds stands where it stood.
  for (std::size_t i = h + 2; i < m; ++i) {
    if (line[i] != last_[i]) return 0;
  }
  auto digit = [&line](std::size_t i) { return static_cast<unsigned char>(line[i]) - '0'; };
  const unsigned minuteTens = digit(h), minuteOnes = digit(h + 1);
  const unsigned secondTens = digit(m), secondOnes = digit(m + 1);
  if (minuteTens > 5 || minuteOnes > 9 || secondTens > 5 || secondOnes > 9) return 0;
  lastMinute_.minute = static_cast<int>(minuteTens * 10 + minuteOnes);
  lastStamp_.minute = lastMinute_.minute;
  lastStamp_.second = static_cast<int>(secondTens * 10 + secondOnes);
  at = lastStamp_;
  last_[h] = line[h];
  last_[h + 1] = line[h + 1];
  last_[m] = line[m];
  last_[m + 1] = line[m + 1];
  return m + 3;
}

std::size_t TimestampReader::ReadAfter(std::string_view line, std::size_t shared,
                                       platform::LocalDateTime& at) {
  Parsed date;
  std::size_t start;
  if (dateEnd_ > 0 && shared >= dateEnd_) {
    date = lastDate_;
    start = dateEnd_;
  } else {
    start = ReadDate(line, date);
    if (start == 0) return 0;
    // The points further on belonged to another date.
    dateEnd_ = start, lastDate_ = date, minuteEnd_ = 0, hourEnd_ = 0;
  }
  std::size_t length = ReadTime(line, start, shared, date, at);
  // A date alone is a prefix of the same day's stamps with a time: never taken as a whole stamp.
  stampEnd_ = length > start ? length : 0;
  lastStamp_ = at;
  last_.assign(line.substr(0, std::max({dateEnd_, minuteEnd_, stampEnd_})));
  return length;
}
