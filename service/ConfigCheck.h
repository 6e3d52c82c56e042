#pragma once
// --check: QUELT.ini read as the service would read it, told to a person. The service itself
// takes the defaults silently; this says what it would do and what in the file is likely a
// mistake, each with its line.
#include <cstdint>
#include <functional>
#include "platform/net/HostAddress.h"
#include <map>
#include <string>
#include <vector>

namespace service {

struct ConfigProblem {
  int line = 0;  // 0: about the file as a whole
  std::string text;
};

struct ConfigCheck {
  std::string path;
  std::vector<std::string> facts;  // what the service would do, one line each
  std::vector<ConfigProblem> problems;
  // "SECTION/KEY" in capitals: the line the service takes the key from.
  std::map<std::string, int> keyLines;

  // The line of a key the service reads, 0 when the file does not set it.
  int LineOf(const std::string& section, const std::string& key) const;
};

// What a name resolves to now in a family ("192.0.2.10"), or throws with the reason.
using HostResolver =
    std::function<std::string(const std::string& host, platform::AddressFamily family)>;

// Reads the QUELT.ini of the service at executablePath.
ConfigCheck CheckConfiguration(const std::string& executablePath, const HostResolver& resolve);

// The check as --check prints it: the facts, then "line N: ..." for each problem.
std::string ConfigCheckText(const ConfigCheck& check);

}  // namespace service
