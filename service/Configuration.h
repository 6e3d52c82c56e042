#pragma once
// Where QUELT.ini lies and what it holds: the sections and keys the service reads, with their
// defaults. The module reads them at start; --check reads the same file for a person.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ini/IniFile.h"
#include "platform/net/HostAddress.h"

namespace service {

inline constexpr const char* kPingSection = "PING";
inline constexpr const char* kMonitorSection = "MONITOR";
inline constexpr const char* kDefaultHost = "127.0.0.1";
inline constexpr std::int32_t kDefaultInterval = 10;  // seconds
inline constexpr std::int32_t kDefaultDownAfter = 3;
inline constexpr std::int32_t kDefaultUpAfter = 1;
inline constexpr std::int32_t kDefaultTimeout = 5;  // seconds, also the longest

// A key the service reads: its section, name and, for a number, the default it falls back to.
struct ConfigKey {
  const char* section;
  const char* name;
  bool number;
  std::int32_t def;
};
const std::vector<ConfigKey>& ConfigKeys();

// QUELT.ini beside the executable. The folder part keeps its delimiter, so it stands twice
// before the file name.
std::string ConfigPath(const std::string& executablePath);

// METRICS as a full path: a relative one is taken from the executable's folder; "" for none.
std::string MetricsPath(TIniFile& config, const std::string& executablePath);

// What root would read or run that another user could change: QUELT.ini, the change command
// that it names, or a folder above either (Linux; never on Windows, whose rights are no modes).
// The first such, in words that name the file and its mode; empty when there is none. /install
// refuses then, and the service runs no change command.
std::string ChangeableByOthers(const std::string& executablePath);

// Timer milliseconds of INTERVAL seconds in 32-bit unsigned arithmetic: an overflow wraps
// (4294968 s is 704 ms), and a multiple of 536870912 is 0, a timer never armed.
inline std::uint32_t IntervalMs(std::int32_t seconds) {
  return static_cast<std::uint32_t>(seconds) * 1000u;
}

// Milliseconds as seconds for a person: "30 s", "0.704 s".
std::string IntervalText(std::uint32_t ms);

// The reply wait in milliseconds of TIMEOUT seconds: 1 to 5, anything else the default, so that
// a short interval may keep its pace and no wait is longer than the one specified.
inline std::int32_t TimeoutMs(std::int32_t seconds) {
  return (seconds < 1 || seconds > kDefaultTimeout ? kDefaultTimeout : seconds) * 1000;
}

// The family FAMILY asks names to be looked up in: 4, 6 or any; missing or anything else is 4.
platform::AddressFamily ReadFamily(TIniFile& config);

}  // namespace service
