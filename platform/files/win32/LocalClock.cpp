#include "platform/files/LocalClock.h"

#include <windows.h>

#include "platform/files/common/LocaleMapping.h"

namespace platform {

LocalDateTime NowLocal() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

namespace {

std::string LocaleItem(LCID locale, LCTYPE item) {
  char buffer[100];
  int n = GetLocaleInfoA(locale, item, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string();
}

FormatSettings SettingsOf(LCID locale) {
  return SettingsFromLocaleInfo(
      {LocaleItem(locale, LOCALE_SSHORTDATE), LocaleItem(locale, LOCALE_SDATE),
       LocaleItem(locale, LOCALE_STIME), LocaleItem(locale, LOCALE_ITIME),
       LocaleItem(locale, LOCALE_ITLZERO), LocaleItem(locale, LOCALE_S1159),
       LocaleItem(locale, LOCALE_S2359), LocaleItem(locale, LOCALE_ITIMEMARKPOSN)});
}

}  // namespace

const FormatSettings& LocaleFormatSettings() {
  static const FormatSettings settings = SettingsOf(LOCALE_USER_DEFAULT);
  return settings;
}

bool NamedLocaleFormatSettings(const std::string& name, FormatSettings& settings) {
  // de_DE.UTF-8 as the C library names it is de-DE here: no code set, a hyphen.
  std::string system = name.substr(0, name.find_first_of(".@"));
  if (system == "C" || system == "POSIX") {
    settings = SettingsOf(LOCALE_INVARIANT);
    return true;
  }
  for (char& c : system) c = c == '_' ? '-' : c;
  std::wstring wide(system.begin(), system.end());
  LCID locale = LocaleNameToLCID(wide.c_str(), 0);
  if (system.empty() || locale == 0) return false;
  settings = SettingsOf(locale);
  return true;
}

}  // namespace platform
