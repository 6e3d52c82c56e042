#include "platform/files/LocalClock.h"

#include <windows.h>

#include <algorithm>

#include "platform/files/common/LocaleMapping.h"

namespace platform {

LocalDateTime NowLocal() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

namespace {

// flags: LOCALE_NOUSEROVERRIDE for a locale named, whose own settings are asked for.
std::string LocaleItem(LCID locale, LCTYPE item, LCTYPE flags) {
  char buffer[100];
  int n = GetLocaleInfoA(locale, item | flags, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string();
}

FormatSettings SettingsOf(LCID locale, LCTYPE flags = 0) {
  auto item = [&](LCTYPE type) { return LocaleItem(locale, type, flags); };
  return SettingsFromLocaleInfo({item(LOCALE_SSHORTDATE), item(LOCALE_SDATE), item(LOCALE_STIME),
                                 item(LOCALE_ITIME), item(LOCALE_ITLZERO), item(LOCALE_S1159),
                                 item(LOCALE_S2359), item(LOCALE_ITIMEMARKPOSN)});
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
  // The locale's own settings, without what a user of this machine changed in them: a log read
  // with a named locale was written elsewhere. (Under Wine those changes are the session's, and
  // another program's start can rewrite them.)
  settings = SettingsOf(locale, LOCALE_NOUSEROVERRIDE);
  return true;
}

namespace {

BOOL CALLBACK CollectLocale(LPWSTR name, DWORD, LPARAM names) {
  std::wstring wide(name);
  // Locale names are ASCII.
  std::string narrow(wide.begin(), wide.end());
  if (!narrow.empty()) reinterpret_cast<std::vector<std::string>*>(names)->push_back(narrow);
  return TRUE;
}

}  // namespace

std::vector<std::string> KnownLocaleNames(std::size_t limit) {
  std::vector<std::string> names;
  EnumSystemLocalesEx(CollectLocale, LOCALE_WINDOWS, reinterpret_cast<LPARAM>(&names), nullptr);
  std::sort(names.begin(), names.end());
  if (names.size() > limit) names.resize(limit);
  return names;
}

}  // namespace platform
