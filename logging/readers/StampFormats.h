#pragma once
// The timestamps that the service writes under the common locales, on Windows and on Linux, known
// on both targets: a log written on one system is read on the other, where that system's own
// tables for the locale write something else or are missing.
#include <string>
#include <vector>

#include "platform/files/LocalClock.h"

struct StampFormat {
  std::string locale;  // as the system that writes it names it: de-DE, de_DE
  platform::FormatSettings settings;
};

// The formats of a locale named as either system names it (de-DE, de_DE, de_DE.UTF-8, C): what
// Windows writes, then what Linux writes, once each; none for a locale not in the table.
std::vector<StampFormat> KnownStampFormats(const std::string& name);

// The formats of every locale in the table, each once.
std::vector<StampFormat> KnownStampFormats();

bool SameFormat(const platform::FormatSettings& a, const platform::FormatSettings& b);

// What a format writes for 2027-01-04 13:00:00, to show someone which format was expected.
std::string SampleStamp(const platform::FormatSettings& settings);
