#pragma once
// Reads back the timestamps that DateTimeToString writes under given locale settings, for the
// programs that read the log. Exact where the writer is: a field written in two digits must have
// two, and a line written in the first second after midnight carries the date alone.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/LocalClock.h"

struct PicturePart;

class TimestampReader {
 public:
  explicit TimestampReader(const platform::FormatSettings& settings);

  // Reads the timestamp at the start of line together with the one blank after it: the length
  // read, or 0 when the line does not start with a timestamp of these settings. A date alone is
  // midnight. Milliseconds are left 0.
  std::size_t Read(std::string_view line, platform::LocalDateTime& at);

 private:
  struct Parsed;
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
  bool ReadFields(const std::vector<Field>& fields, std::string_view line, std::size_t& at,
                  Parsed& parsed) const;

  std::vector<Field> date_;
  std::vector<Field> time_;
  bool twelveHour_ = false;  // the time's hour is on the 12-hour clock
  std::string am_;
  std::string pm_;
  // Lines of one day share their date: the last date read, its text with the blank after it.
  std::string lastDate_;
  int lastYear_ = 0, lastMonth_ = 0, lastDay_ = 0;
};
