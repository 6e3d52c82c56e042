#include "logging/TimestampReader.h"

#include <chrono>

#include "logging/Timestamp.h"

struct TimestampReader::Parsed {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool pm = false;
};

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

bool StartsWith(std::string_view line, std::size_t at, const std::string& text) {
  return line.size() - at >= text.size() && line.compare(at, text.size(), text) == 0;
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
}

bool TimestampReader::ReadFields(const std::vector<Field>& fields, std::string_view line,
                                 std::size_t& at, Parsed& parsed) const {
  for (const Field& field : fields) {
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

std::size_t TimestampReader::Read(std::string_view line, platform::LocalDateTime& at) {
  Parsed date;
  std::size_t pos = lastDate_.size();
  if (pos > 0 && line.size() > pos && line.compare(0, pos, lastDate_) == 0) {
    date.year = lastYear_, date.month = lastMonth_, date.day = lastDay_;
    --pos;  // at the blank
  } else {
    pos = 0;
    if (!ReadFields(date_, line, pos, date) || pos >= line.size() || line[pos] != ' ') return 0;
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month)) {
      return 0;
    }
    lastDate_.assign(line.substr(0, pos + 1));
    lastYear_ = date.year, lastMonth_ = date.month, lastDay_ = date.day;
  }
  Parsed time = date;
  std::size_t end = pos + 1;
  bool timed = ReadFields(time_, line, end, time) && end < line.size() && line[end] == ' ' &&
               time.minute <= 59 && time.second <= 59;
  if (timed && twelveHour_) {
    timed = time.hour >= 1 && time.hour <= 12;
    time.hour = time.hour % 12 + (time.pm ? 12 : 0);
  }
  timed = timed && time.hour <= 23;
  const Parsed& p = timed ? time : date;
  at = {p.year, p.month, p.day, timed ? p.hour : 0, timed ? p.minute : 0, timed ? p.second : 0, 0};
  return timed ? end + 1 : pos + 1;
}
