#include "logging/readers/StampFormats.h"

#include "logging/writer/Timestamp.h"
#include "platform/files/common/LocaleMapping.h"

namespace {

// What GetLocaleInfo gives for a locale's own settings (LOCALE_NOUSEROVERRIDE), as read under
// Wine: the short date, the separators, the clock, the leading zero, the designators and their
// place. Locales whose designators are not ASCII are listed only when their clock has none.
const struct {
  const char* name;
  platform::LocaleInfoTime info;
} kWindows[] = {
    {"en-US", {"M/d/yyyy", "/", ":", "0", "0", "AM", "PM", "0"}},
    {"en-GB", {"dd/MM/yyyy", "/", ":", "1", "1", "am", "pm", "0"}},
    {"en-AU", {"dd/MM/yyyy", "/", ":", "0", "0", "am", "pm", "0"}},
    {"en-CA", {"M/d/yyyy", "/", ":", "0", "0", "a.m.", "p.m.", "0"}},
    {"en-IN", {"d/M/yyyy", "/", ":", "0", "0", "am", "pm", "0"}},
    {"de-DE", {"d.M.yyyy", ".", ":", "1", "1", "AM", "PM", "0"}},
    {"de-AT", {"d.M.yyyy", ".", ":", "1", "1", "AM", "PM", "0"}},
    {"de-CH", {"d.M.yyyy", ".", ":", "1", "1", "AM", "PM", "0"}},
    {"cs-CZ", {"d. M. yyyy", ". ", ":", "1", "0", "dop.", "odp.", "0"}},
    {"sk-SK", {"d. M. yyyy", ". ", ":", "1", "0", "AM", "PM", "0"}},
    {"fr-FR", {"dd/MM/yyyy", "/", ":", "1", "1", "AM", "PM", "0"}},
    {"es-ES", {"d/M/yyyy", "/", ":", "1", "0", "", "", "0"}},
    {"es-MX", {"d/M/yyyy", "/", ":", "1", "1", "", "", "0"}},
    {"it-IT", {"d/M/yyyy", "/", ":", "1", "1", "AM", "PM", "0"}},
    {"nl-NL", {"d-M-yyyy", "-", ":", "1", "1", "a.m.", "p.m.", "0"}},
    {"pl-PL", {"d.MM.yyyy", ".", ":", "1", "1", "AM", "PM", "0"}},
    {"pt-BR", {"dd/MM/yyyy", "/", ":", "1", "1", "AM", "PM", "0"}},
    {"pt-PT", {"dd/MM/yyyy", "/", ":", "1", "1", "a.m.", "p.m.", "0"}},
    {"ru-RU", {"dd.MM.yyyy", ".", ":", "1", "1", "AM", "PM", "0"}},
    {"uk-UA", {"dd.MM.yyyy", ".", ":", "1", "1", "", "", "0"}},
    {"ja-JP", {"yyyy/M/d", "/", ":", "1", "0", "", "", "0"}},
    {"zh-CN", {"yyyy/M/d", "/", ":", "1", "1", "", "", "0"}},
    {"sv-SE", {"yyyy-MM-dd", "-", ":", "1", "1", "fm", "em", "0"}},
    {"da-DK", {"d.M.yyyy", ".", ".", "1", "1", "AM", "PM", "0"}},
    {"nb-NO", {"d.M.yyyy", ".", ":", "1", "1", "a.m.", "p.m.", "0"}},
    {"fi-FI", {"d.M.yyyy", ".", ".", "1", "0", "ap.", "ip.", "0"}},
    {"hu-HU", {"yyyy. MM. dd.", ". ", ":", "1", "0", "de.", "du.", "0"}},
    {"tr-TR", {"dd.MM.yyyy", ".", ":", "1", "1", "", "", "0"}},
};

// What glibc's tables give (D_FMT, T_FMT, T_FMT_AMPM, AM_STR, PM_STR), for the systems that
// have not generated the locale.
const struct {
  const char* name;
  platform::LangInfoTime info;
} kLinux[] = {
    {"C", {"%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM"}},
    {"en_US", {"%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"}},
    {"en_GB", {"%d/%m/%y", "%T", "%l:%M:%S %P %Z", "am", "pm"}},
    {"en_AU", {"%d/%m/%y", "%T", "%I:%M:%S %p", "AM", "PM"}},
    {"en_CA", {"%Y-%m-%d", "%r", "%I:%M:%S %p", "AM", "PM"}},
    {"de_DE", {"%d.%m.%Y", "%T", "", "", ""}},
    {"de_AT", {"%Y-%m-%d", "%T", "", "", ""}},
    {"de_CH", {"%d.%m.%Y", "%T", "", "", ""}},
    {"cs_CZ", {"%-d.%-m.%Y", "%H:%M:%S", "", "", ""}},
    {"sk_SK", {"%d.%m.%Y", "%H:%M:%S", "", "", ""}},
    {"fr_FR", {"%d/%m/%Y", "%T", "", "", ""}},
    {"es_ES", {"%d/%m/%y", "%T", "", "", ""}},
    {"it_IT", {"%d/%m/%Y", "%T", "", "", ""}},
    {"nl_NL", {"%d-%m-%y", "%T", "", "", ""}},
    {"pl_PL", {"%d.%m.%Y", "%T", "", "", ""}},
    {"pt_BR", {"%d/%m/%Y", "%T", "", "", ""}},
    {"ru_RU", {"%d.%m.%Y", "%T", "", "", ""}},
    {"sv_SE", {"%Y-%m-%d", "%H:%M:%S", "", "", ""}},
    {"da_DK", {"%d-%m-%Y", "%T", "", "", ""}},
    {"fi_FI", {"%d.%m.%Y", "%H.%M.%S", "", "", ""}},
};

// de_DE.UTF-8, de_DE@euro and de-DE all name de-de; C and POSIX the C library's own.
std::string Key(const std::string& name) {
  std::string key = name.substr(0, name.find_first_of(".@"));
  if (key == "POSIX") key = "C";
  for (char& c : key) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

void AddOnce(std::vector<StampFormat>& formats, const char* name,
             const platform::FormatSettings& settings) {
  for (const StampFormat& known : formats) {
    if (SameFormat(known.settings, settings)) return;
  }
  formats.push_back({name, settings});
}

std::vector<StampFormat> Formats(const std::string* name) {
  std::vector<StampFormat> formats;
  for (const auto& entry : kWindows) {
    if (name == nullptr || Key(entry.name) == *name)
      AddOnce(formats, entry.name, platform::SettingsFromLocaleInfo(entry.info));
  }
  for (const auto& entry : kLinux) {
    if (name == nullptr || Key(entry.name) == *name)
      AddOnce(formats, entry.name, platform::SettingsFromLangInfo(entry.info));
  }
  return formats;
}

}  // namespace

std::vector<StampFormat> KnownStampFormats(const std::string& name) {
  const std::string key = Key(name);
  return Formats(&key);
}

std::vector<StampFormat> KnownStampFormats() { return Formats(nullptr); }

// The designators count only on a 12-hour clock.
bool SameFormat(const platform::FormatSettings& a, const platform::FormatSettings& b) {
  return a.shortDateFormat == b.shortDateFormat && a.dateSeparator == b.dateSeparator &&
         a.timeSeparator == b.timeSeparator && a.twelveHour == b.twelveHour &&
         a.hourLeadingZero == b.hourLeadingZero &&
         (!a.twelveHour || (a.designatorFirst == b.designatorFirst &&
                            a.timeAmString == b.timeAmString && a.timePmString == b.timePmString));
}

std::string SampleStamp(const platform::FormatSettings& settings) {
  return DateTimeToString({2027, 1, 4, 13, 0, 0, 0}, settings);
}
