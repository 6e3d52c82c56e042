// Timestamps read back exactly as the writer composes them, in the locales the writer knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging/readers/TimestampReader.h"
#include "logging/writer/Timestamp.h"
#include "platform/files/common/LocaleMapping.h"

namespace {

using platform::FormatSettings;
using platform::LocalDateTime;
using platform::SettingsFromLangInfo;
using platform::SettingsFromLocaleInfo;

struct Locale {
  const char* name;
  FormatSettings settings;
};

// The items as glibc and as Wine give them (see the writer's tests).
const Locale kLocales[] = {
    {"glibc C", SettingsFromLangInfo({"%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM"})},
    {"glibc en_US", SettingsFromLangInfo({"%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"})},
    {"glibc de_DE", SettingsFromLangInfo({"%d.%m.%Y", "%T", "", "", ""})},
    {"glibc cs_CZ", SettingsFromLangInfo({"%-d.%-m.%Y", "%H:%M:%S", "", "", ""})},
    {"Wine en-US", SettingsFromLocaleInfo({"M/d/yyyy", "/", ":", "0", "0", "AM", "PM", "0"})},
    {"Wine de-DE", SettingsFromLocaleInfo({"d.M.yyyy", ".", ":", "1", "1", "", "", "0"})},
    {"Wine cs-CZ", SettingsFromLocaleInfo({"d. M. yyyy", ".", ":", "1", "0", "dop.", "odp.", "0"})},
    {"designator first", SettingsFromLocaleInfo({"yyyy/M/d", "/", ":", "0", "0", "AM", "PM", "1"})},
    {"default picture", FormatSettings{}},
};

bool Same(const LocalDateTime& a, const LocalDateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second;
}

TEST(TimestampReader, ReadsBackWhatTheWriterWritesInEveryLocale) {
  const LocalDateTime times[] = {
      {2026, 1, 5, 8, 5, 9, 0},     // one-digit day, month and hour
      {2026, 11, 24, 13, 5, 9, 0},  // afternoon, two-digit day and month
      {2026, 1, 5, 0, 30, 0, 0},    // 12:30 AM
      {2026, 1, 5, 12, 0, 0, 0},    // 12:00 PM
      {2026, 12, 31, 23, 59, 59, 0}, {2028, 2, 29, 0, 0, 0, 400},  // the date alone, on a leap day
  };
  for (const Locale& locale : kLocales) {
    TimestampReader reader(locale.settings);
    for (const LocalDateTime& at : times) {
      std::string stamp = DateTimeToString(at, locale.settings);
      std::string line = stamp + " Program execute";
      LocalDateTime read{};
      EXPECT_EQ(reader.Read(line, read), stamp.size() + 1) << locale.name << ": " << stamp;
      EXPECT_TRUE(Same(read, at)) << locale.name << ": " << stamp;
    }
  }
}

TEST(TimestampReader, RefusesWhatTheWriterNeverWrites) {
  const FormatSettings de = kLocales[2].settings;  // 05.01.2026 08:05:09
  const FormatSettings en = kLocales[1].settings;  // 01/05/2026 08:05:09 AM
  const struct {
    const FormatSettings& settings;
    const char* line;
  } cases[] = {
      {de, "5.01.2026 08:05:09 Program exit"},   // a two-digit day with one
      {de, "05.01.26 08:05:09 Program exit"},    // a two-digit year for four
      {de, "05/01/2026 08:05:09 Program exit"},  // another separator
      {de, "31.02.2026 08:05:09 Program exit"},  // no such day
      {de, "05.13.2026 08:05:09 Program exit"},  // no such month
      {de, "05.01.2026"},                        // nothing after the date
      {de, "05.01.2026Program exit"},            // no blank after it
      {de, "Hello 05.01.2026 08:05:09 Program exit"},
      {de, ""},
      {en, "1/5/2026 08:05:09 AM Program exit"},
  };
  for (const auto& c : cases) {
    LocalDateTime read{};
    EXPECT_EQ(TimestampReader(c.settings).Read(c.line, read), 0u) << c.line;
  }
}

TEST(TimestampReader, TakesTheDateAloneWhenNoTimeFollows) {
  // A message that starts like a time but is none leaves the date alone, at midnight.
  const FormatSettings de = kLocales[2].settings;
  LocalDateTime read{};
  EXPECT_EQ(TimestampReader(de).Read("05.01.2026 25:00:00 x", read), 11u);
  EXPECT_TRUE(Same(read, {2026, 1, 5, 0, 0, 0, 0}));
  EXPECT_EQ(TimestampReader(de).Read("05.01.2026 08:05:09x", read), 11u);
  const FormatSettings en = kLocales[1].settings;  // no 13 o'clock on a 12-hour clock
  EXPECT_EQ(TimestampReader(en).Read("01/05/2026 13:05:09 PM Program exit", read), 11u);
}

}  // namespace

namespace {

using platform::FormatSettings;
using platform::LocalDateTime;

// One reader goes on from the last line's stamp where a line repeats its start: over lines of
// one day, one hour, one minute and one second, a date alone, and stamps spoilt anywhere after a
// shared part, it reads each line as a reader that sees it first, and what it says changed did.
TEST(TimestampReader, ReadsEachLineOfASequenceAsAloneInEveryLocale) {
  const LocalDateTime times[] = {
      {2026, 1, 5, 8, 5, 9, 0},    {2026, 1, 5, 8, 5, 19, 0},   {2026, 1, 5, 8, 5, 19, 0},
      {2026, 1, 5, 8, 6, 0, 0},    {2026, 1, 5, 8, 16, 10, 0},  {2026, 1, 5, 8, 59, 50, 0},
      {2026, 1, 5, 9, 0, 0, 0},    {2026, 1, 5, 13, 6, 0, 0},   {2026, 1, 6, 0, 0, 0, 0},
      {2026, 1, 6, 0, 0, 10, 0},   {2026, 1, 6, 0, 0, 10, 0},   {2026, 1, 16, 0, 0, 10, 0},
      {2026, 11, 16, 0, 0, 10, 0}, {2026, 11, 16, 12, 0, 1, 0},
  };
  for (const auto& [name, settings] : kLocales) {
    std::vector<std::string> lines;
    for (const LocalDateTime& at : times) {
      std::string stamp = DateTimeToString(at, settings);
      lines.push_back(stamp + " Program execute");
      lines.push_back(stamp + " An Echo was received");
      // The same stamp with each of its bytes spoilt or another digit there, each followed by
      // the stamp whole again; then with one digit too many.
      for (std::size_t i = 0; i < stamp.size(); ++i) {
        for (char other : {'x', '7'}) {
          std::string spoilt = stamp;
          spoilt[i] = other;
          lines.push_back(spoilt + " Program exit");
          lines.push_back(stamp + " Program exit");
        }
      }
      lines.push_back(stamp + "5 Program exit");
      lines.push_back(stamp);
    }
    TimestampReader reader(settings);
    LocalDateTime last{};
    for (const std::string& line : lines) {
      LocalDateTime read{}, alone{};
      TimestampReader::Change change;
      std::size_t length = reader.Read(line, read, change);
      EXPECT_EQ(length, TimestampReader(settings).Read(line, alone)) << name << ": " << line;
      if (length == 0) continue;
      EXPECT_TRUE(Same(read, alone)) << name << ": " << line;
      if (change != TimestampReader::Change::More) {
        LocalDateTime unchanged = read;
        if (change == TimestampReader::Change::Second) unchanged.second = last.second;
        EXPECT_TRUE(Same(unchanged, last)) << name << ": " << line;
      }
      last = read;
    }
  }
}

}  // namespace
