// The timestamp composed from each platform's locale items, and the picture rules beneath it.
#include <gtest/gtest.h>

#include "logging/writer/Timestamp.h"
#include "platform/files/common/LocaleMapping.h"

namespace {

using platform::LangInfoTime;
using platform::LocalDateTime;
using platform::LocaleInfoTime;
using platform::SettingsFromLangInfo;
using platform::SettingsFromLocaleInfo;

// The items as glibc and as Wine give them for the locales of the test machine.
const LangInfoTime kGlibcC{"%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM"};
// %r takes its clock from the third item, the 12-hour one, so 13:05:09 comes out as 01:05:09 PM.
const LangInfoTime kGlibcEnUs{"%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"};
const LangInfoTime kGlibcDeDe{"%d.%m.%Y", "%T", "", "", ""};
// The dash in %-d and %-m drops the leading zero: 5.1.2026, where the German items above give
// 05.01.2026.
const LangInfoTime kGlibcCsCz{"%-d.%-m.%Y", "%H:%M:%S", "", "", ""};
// Of the flags after the two separators, the first picks the 24-hour clock and the second the
// leading zero of the hour: "0", "0" gives 8:05:09 AM, "1", "1" gives 08:05:09. The last one, when
// "1", puts the designator before the time.
const LocaleInfoTime kWineEnUs{"M/d/yyyy", "/", ":", "0", "0", "AM", "PM", "0"};
const LocaleInfoTime kWineDeDe{"d.M.yyyy", ".", ":", "1", "1", "", "", "0"};
// The designators are filled in although the clock has 24 hours; the expected 5. 1. 2026 8:05:09
// shows that they must then stay out of the stamp.
const LocaleInfoTime kWineCsCz{"d. M. yyyy", ".", ":", "1", "0", "dop.", "odp.", "0"};
const LocaleInfoTime kDesignatorFirst{"yyyy/M/d", "/", ":", "0", "0", "AM", "PM", "1"};

// One-digit values throughout, so that each locale's choice of padding shows in the text.
const LocalDateTime kMorning{2026, 1, 5, 8, 5, 9, 0};
const LocalDateTime kAfternoon{2026, 1, 5, 13, 5, 9, 0};
// Hour 0 must read as 12 AM on a 12-hour clock, and hour 12 below as 12 PM.
const LocalDateTime kAfterMidnight{2026, 1, 5, 0, 30, 0, 0};
const LocalDateTime kNoon{2026, 1, 5, 12, 0, 0, 0};
// The 999 milliseconds show that the date stands alone for the whole first second, not just at its
// first instant.
const LocalDateTime kMidnight{2026, 1, 5, 0, 0, 0, 999};

TEST(Timestamp, ComposedFromTheLocaleItemsOfBothPlatforms) {
  const struct {
    const char* locale;
    platform::FormatSettings settings;
    LocalDateTime at;
    const char* text;
  } cases[] = {
      {"glibc C", SettingsFromLangInfo(kGlibcC), kMorning, "01/05/26 08:05:09"},
      {"glibc C", SettingsFromLangInfo(kGlibcC), kAfternoon, "01/05/26 13:05:09"},
      {"glibc en_US", SettingsFromLangInfo(kGlibcEnUs), kMorning, "01/05/2026 08:05:09 AM"},
      {"glibc en_US", SettingsFromLangInfo(kGlibcEnUs), kAfternoon, "01/05/2026 01:05:09 PM"},
      {"glibc en_US", SettingsFromLangInfo(kGlibcEnUs), kAfterMidnight, "01/05/2026 12:30:00 AM"},
      {"glibc en_US", SettingsFromLangInfo(kGlibcEnUs), kNoon, "01/05/2026 12:00:00 PM"},
      {"glibc de_DE", SettingsFromLangInfo(kGlibcDeDe), kAfternoon, "05.01.2026 13:05:09"},
      {"glibc cs_CZ", SettingsFromLangInfo(kGlibcCsCz), kMorning, "5.1.2026 08:05:09"},
      {"Wine en-US", SettingsFromLocaleInfo(kWineEnUs), kMorning, "1/5/2026 8:05:09 AM"},
      {"Wine en-US", SettingsFromLocaleInfo(kWineEnUs), kAfternoon, "1/5/2026 1:05:09 PM"},
      {"Wine de-DE", SettingsFromLocaleInfo(kWineDeDe), kMorning, "5.1.2026 08:05:09"},
      {"Wine cs-CZ", SettingsFromLocaleInfo(kWineCsCz), kMorning, "5. 1. 2026 8:05:09"},
      {"designator first", SettingsFromLocaleInfo(kDesignatorFirst), kAfternoon,
       "2026/1/5 PM 1:05:09"},
      // The first second of the day carries the date alone, whatever the clock.
      {"glibc en_US", SettingsFromLangInfo(kGlibcEnUs), kMidnight, "01/05/2026"},
      {"Wine cs-CZ", SettingsFromLocaleInfo(kWineCsCz), kMidnight, "5. 1. 2026"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeToString(c.at, c.settings), c.text) << c.locale;
  }
}

// With no item given, the date falls back to m/d/yy without padding and the clock to 24 hours.
TEST(Timestamp, EmptyLocaleItemsGiveThePlatformDefaults) {
  platform::FormatSettings fromGlibc = SettingsFromLangInfo({});
  platform::FormatSettings fromWindows = SettingsFromLocaleInfo({});
  EXPECT_EQ(DateTimeToString(kAfternoon, fromGlibc), "1/5/26 13:05:09");
  EXPECT_EQ(fromWindows.shortDateFormat, "m/d/yy");
}

// Month 1 and minute 5 differ, so an m taken for the wrong one shows: hh:mm would give 13:01
// instead of 13:05. The German settings have a dot as date separator, which is why d/m/y gives
// 5.1.26.
TEST(FormatDateTime, PictureRules) {
  const platform::FormatSettings settings = SettingsFromLocaleInfo(kWineDeDe);
  const struct {
    const char* picture;
    const char* text;
  } cases[] = {
      {"_YYMMDD_HHNNSS'.log'", "_260105_130509.log"},  // letters in any case, quoted text
      {"hh:mm", "13:05"},                              // m right after an hour is the minute
      {"d/m/y", "5.1.26"},                             // '/' is the date separator
      {"\"dd\" dd", "dd 05"},
      {"yyyy-mm-dd", "2026-01-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.picture, kAfternoon, settings), c.text);
}

}  // namespace
