/*
 * Reads the local time and the user's regional formats from Windows; the formats are read on first
 * use and then kept.
 */
#include "platform/LocalClock.h"

#include <windows.h>

#include "platform/common/LocaleMapping.h"

namespace platform {

LocalDateTime NowLocal() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

namespace {

std::string LocaleItem(LCTYPE item) {
  char buffer[100];
  int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer, sizeof buffer);
  // The returned length counts the closing null, so a one-character separator gives 2 and one
  // character is kept; 0 means failure and yields an empty string.
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string();
}

}  // namespace

const FormatSettings& LocaleFormatSettings() {
  static const FormatSettings settings = SettingsFromLocaleInfo(
      {LocaleItem(LOCALE_SSHORTDATE), LocaleItem(LOCALE_SDATE), LocaleItem(LOCALE_STIME),
       LocaleItem(LOCALE_ITIME), LocaleItem(LOCALE_ITLZERO), LocaleItem(LOCALE_S1159),
       LocaleItem(LOCALE_S2359), LocaleItem(LOCALE_ITIMEMARKPOSN)});
  return settings;
}

}  // namespace platform
