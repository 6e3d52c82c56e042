#pragma once
// Dates and times as text: the pictures of the platform's conversion, the log's timestamp and the
// rotated log's name. Shared by both targets, so the same settings give the same text.
#include <string>
#include <vector>

#include "platform/files/LocalClock.h"

// Writes the date and time by a picture, letters not case-sensitive: d dd (day), m mm (month, or
// minute right after an hour), yy yyyy, h hh (24-hour), n nn (minute), s ss (second), '/' the date
// separator, ':' the time separator, text in single or double quotes copied; anything else as is.
// Longer runs of d or m give the two-digit number: no short date of ours names days or months.
std::string FormatDateTime(const std::string& picture, const platform::LocalDateTime& at,
                           const platform::FormatSettings& settings);

// One part of a picture as FormatDateTime reads it: a field, or text to copy as it is (quoted
// text, and the separators that '/' and ':' stand for).
struct PicturePart {
  char field = '\0';    // d, m (month), n (minute, also an m right after an hour), y, h, s; a
                        // (the AM or PM designator, in the long time only); or '\0' for text
  std::size_t run = 0;  // how many letters of the field stood there
  std::string text;
  bool twelveHour = false;  // an hour on the 12-hour clock (12, 1 ... 11), in the long time only
};
std::vector<PicturePart> ReadPicture(const std::string& picture,
                                     const platform::FormatSettings& settings);

// The long time as parts, for the writer and the reader alike: the hour with or without its
// leading zero, minutes and seconds in two digits, and on a 12-hour clock the designator after
// the time or before it, one blank between.
std::vector<PicturePart> LongTimePicture(const platform::FormatSettings& settings);

// The short date; then, unless hour, minute and second are all zero, one blank and the long time.
std::string DateTimeToString(const platform::LocalDateTime& at,
                             const platform::FormatSettings& settings);

// DateTimeToString with its two pictures read once, for a writer that stamps many lines.
class DateTimeWriter {
 public:
  explicit DateTimeWriter(platform::FormatSettings settings);
  // Replaces text with the date and time at that moment.
  void Write(const platform::LocalDateTime& at, std::string& text) const;

 private:
  platform::FormatSettings settings_;
  std::vector<PicturePart> date_;
  std::vector<PicturePart> time_;
};

// The log path with its extension replaced by "_YYMMDD_HHNNSS.log" of that moment.
std::string RotatedLogName(const std::string& logPath, const platform::LocalDateTime& at);
