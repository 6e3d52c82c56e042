#pragma once
// Reads back the timestamps that DateTimeToString writes under given locale settings, for the
// programs that read the log. Exact where the writer is: a field written in two digits must have
// two, and a line written in the first second after midnight carries the date alone.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "logging/readers/SharedBytes.h"
#include "platform/files/LocalClock.h"

struct PicturePart;

class TimestampReader {
 public:
  explicit TimestampReader(const platform::FormatSettings& settings);

  // What a stamp read says beyond the last one read: nothing else, only another second, or more.
  enum class Change { None, Second, More };

  // Reads the timestamp at the start of line together with the one blank after it: the length
  // read, or 0 when the line does not start with a timestamp of these settings. A date alone is
  // midnight. Milliseconds are left 0.
  std::size_t Read(std::string_view line, platform::LocalDateTime& at) {
    Change change;
    return Read(line, at, change);
  }
  // The same, with what changed since the last stamp read.
  // Here, so that a line that repeats the last line's stamp whole costs one comparison.
  std::size_t Read(std::string_view line, platform::LocalDateTime& at, Change& change) {
    const std::size_t shared = SharedLength(line, last_);
    if (stampEnd_ > 0 && shared >= stampEnd_) {
      at = lastStamp_;
      change = Change::None;
      return stampEnd_;
    }
    change = Change::Second;
    if (std::size_t length = ReadNextSecond(line, shared, at)) return length;
    change = Change::More;
    if (std::size_t length = ReadNextMinute(line, shared, at)) return length;
    return ReadAfter(line, shared, at);
  }

 private:
  // What the fields read.
  struct Parsed {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool pm = false;
  };
  // A number read into one field of Parsed (one or two digits, or exactly `digits` when that is
  // not 0, plus `offset`), the designator, or text that must stand there.
  enum class FieldKind { Number, Designator, Text };
  struct Field {
    FieldKind kind;
    int Parsed::*target = nullptr;
    int digits = 0;
    int offset = 0;
    std::string text;
  };

  static void AddText(std::vector<Field>& fields, const std::string& text);
  void AddParts(std::vector<Field>& fields, const std::vector<PicturePart>& parts);
  // A line of the last line's minute whose stamp ends with its seconds, as most lines are that
  // do not repeat the last stamp whole: the two digits and the blank read in place, and only they
  // copied into last_. What ReadAfter reads of it, 0 for any other line.
  std::size_t ReadNextSecond(std::string_view line, std::size_t shared,
                             platform::LocalDateTime& at) {
    const std::size_t m = minuteEnd_;
    if (m == 0 || !secondsLast_ || shared < m || stampEnd_ != m + 3 || last_.size() != m + 3 ||
        line.size() <= m + 2 || line[m + 2] != ' ') {
      return 0;
    }
    const unsigned tens = static_cast<unsigned char>(line[m]) - '0';
    const unsigned ones = static_cast<unsigned char>(line[m + 1]) - '0';
    if (tens > 5 || ones > 9 || lastMinute_.minute > 59 || lastMinute_.hour > 23) return 0;
    // The last stamp ended where this one does: it holds the same date, hour and minute. One
    // copy of it, not a stamp built field by field, which the caller would read back stalled.
    at = lastStamp_;
    at.second = lastStamp_.second = static_cast<int>(tens * 10 + ones);
    last_[m] = line[m];
    last_[m + 1] = line[m + 1];
    return m + 3;
  }
  // A line of the last line's hour whose stamp ends with two-digit minutes, a separator and its
  // seconds: read in place as ReadNextSecond reads the seconds. What ReadAfter reads of it, 0
  // for any other line.
  std::size_t ReadNextMinute(std::string_view line, std::size_t shared,
                             platform::LocalDateTime& at);
  // The stamp of a line that does not repeat the last one whole; shared: the bytes it does.
  std::size_t ReadAfter(std::string_view line, std::size_t shared, platform::LocalDateTime& at);
  // Reads fields [first, last) of fields from line at `at`, moving it on.
  bool ReadFields(const std::vector<Field>& fields, std::size_t first, std::size_t last,
                  std::string_view line, std::size_t& at, Parsed& parsed) const;
  // Reads the stamp from scratch, or from where the line stops repeating the last line's.
  std::size_t ReadDate(std::string_view line, Parsed& date);
  std::size_t ReadTime(std::string_view line, std::size_t start, std::size_t shared,
                       const Parsed& date, platform::LocalDateTime& at);

  std::vector<Field> date_;
  std::vector<Field> time_;
  bool twelveHour_ = false;  // the time's hour is on the 12-hour clock
  std::string am_;
  std::string pm_;
  // Lines follow each other in time, so a line mostly repeats the start of the last one: its
  // date, the time up to the seconds, or the whole stamp. The last line's text up to where its
  // stamp ended, and what was read up to three points in it; each point only where the text
  // before it alone decides what its fields read (the blank after the date, the separator before
  // the seconds, the blank after the time), 0 where there is none.
  std::string last_;
  std::size_t dateEnd_ = 0, minuteEnd_ = 0, stampEnd_ = 0;
  // Where the last line's minutes began, when they stand as ReadNextMinute reads them; else 0.
  std::size_t hourEnd_ = 0;
  Parsed lastDate_, lastMinute_;
  platform::LocalDateTime lastStamp_{};
  // The index in time_ of the seconds, when a separator stands before them and no designator:
  // the time up to them can be taken from the last line; 0 when it cannot.
  std::size_t secondsField_ = 0;
  bool secondsLast_ = false;  // and nothing follows them
  // The index in time_ of two-digit minutes right before the separator of those seconds, with a
  // separator before them too; 0 when there are none.
  std::size_t minuteField_ = 0;
};
