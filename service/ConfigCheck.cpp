#include "service/ConfigCheck.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "host/ExceptionMessage.h"
#include "monitor/MetricsTarget.h"
#include "platform/net/NetException.h"
#include "platform/net/WinsockErrors.h"
#include "platform/base/SameText.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/IniLines.h"
#include "platform/ini/IniNumber.h"
#include "service/Configuration.h"

namespace service {

namespace {

using platform::IniLine;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

const ConfigKey* FindKey(const std::string& section, const std::string& name) {
  for (const ConfigKey& key : ConfigKeys()) {
    if (platform::SameTextAscii(section, key.section) && platform::SameTextAscii(name, key.name)) {
      return &key;
    }
  }
  return nullptr;
}

bool KnownSection(const std::string& section) {
  for (const ConfigKey& key : ConfigKeys()) {
    if (platform::SameTextAscii(section, key.section)) return true;
  }
  return false;
}

// One line at a time, with the reader's rules: only the first section of a name is read, and in
// it the first line of a key.
class LineCheck {
 public:
  explicit LineCheck(ConfigCheck& check) : problems_(check.problems), keys_(check.keyLines) {}

  void Take(const IniLine& line) {
    switch (line.kind) {
      case IniLine::Kind::Comment:
        return;
      case IniLine::Kind::Section:
        TakeSection(line);
        return;
      case IniLine::Kind::NoValue:
        Problem(line, "'" + line.name + "' is no key=value line; it is ignored");
        return;
      case IniLine::Kind::Key:
        TakeKey(line);
        return;
    }
  }

 private:
  void TakeSection(const IniLine& line) {
    section_ = Upper(line.name);
    read_ = !seen_.contains(section_);
    if (!KnownSection(section_)) {
      Problem(line, "[" + line.name + "]: no such section is read; its keys are ignored");
    } else if (!read_) {
      Problem(line, "[" + line.name + "] again: only the first one is read, line " +
                        std::to_string(seen_[section_]));
    }
    seen_.emplace(section_, line.number);
  }

  void TakeKey(const IniLine& line) {
    std::string where = line.name + "=" + line.value;
    if (section_.empty()) {
      Problem(line, where + " stands before any section; it is ignored");
      return;
    }
    if (!read_ || !KnownSection(section_)) return;  // said at the section
    const ConfigKey* key = FindKey(section_, line.name);
    if (!key) {
      Problem(line, "no section knows the key " + line.name + " ([" + section_ + "] reads " +
                        KeyNames(section_) + "); it is ignored");
      return;
    }
    std::string id = section_ + "/" + Upper(line.name);
    if (keys_.contains(id)) {
      Problem(line, where + " again: the first one counts, line " + std::to_string(keys_[id]));
      return;
    }
    keys_.emplace(id, line.number);
    if (key->number && !platform::ParseIniInteger(line.value)) {
      Problem(line, where + ": " + (line.value.empty() ? "the value is empty" : "no number") +
                        "; the service takes the default " + std::to_string(key->def));
    }
  }

  static std::string KeyNames(const std::string& section) {
    std::string names;
    for (const ConfigKey& key : ConfigKeys()) {
      if (section != key.section) continue;
      names += (names.empty() ? "" : ", ") + std::string(key.name);
    }
    return names;
  }

  void Problem(const IniLine& line, std::string text) {
    problems_.push_back({line.number, std::move(text)});
  }

  std::vector<ConfigProblem>& problems_;
  std::string section_;               // upper case; empty before the first header
  bool read_ = false;                 // the section's first header: its keys are read
  std::map<std::string, int> seen_;   // first line of each section
  std::map<std::string, int>& keys_;  // first line of each read section's key
};

void CheckInterval(TIniFile& config, ConfigCheck& check) {
  std::int32_t seconds = config.ReadInteger(kPingSection, "INTERVAL", kDefaultInterval);
  std::uint32_t ms = IntervalMs(seconds);
  if (ms == 0) {
    check.facts.push_back("interval: " + std::to_string(seconds) + ": never pings");
    check.problems.push_back({check.LineOf(kPingSection, "INTERVAL"),
                              "INTERVAL=" + std::to_string(seconds) +
                                  " gives the timer 0 ms: the service runs and never pings"});
    return;
  }
  check.facts.push_back("interval: a ping every " + IntervalText(ms));
  if (seconds < 0 || std::int64_t(seconds) * 1000 != std::int64_t(ms)) {
    check.problems.push_back({check.LineOf(kPingSection, "INTERVAL"),
                              "INTERVAL=" + std::to_string(seconds) +
                                  " wraps past 2^32 ms: a ping every " + IntervalText(ms)});
  }
}

void CheckMonitor(TIniFile& config, const std::string& executablePath, ConfigCheck& check) {
  if (!config.SectionExists(kMonitorSection)) {
    check.facts.push_back("monitor: none (no [MONITOR] section)");
    return;
  }
  std::int32_t down = config.ReadInteger(kMonitorSection, "DOWNAFTER", kDefaultDownAfter);
  std::int32_t up = config.ReadInteger(kMonitorSection, "UPAFTER", kDefaultUpAfter);
  check.facts.push_back("monitor: down after " + std::to_string(down < 1 ? 1 : down) +
                        " failed pings in a row, up after " + std::to_string(up < 1 ? 1 : up) +
                        " answered");
  for (auto [name, value] : {std::pair{"DOWNAFTER", down}, std::pair{"UPAFTER", up}}) {
    if (value < 1) {
      check.problems.push_back(
          {check.LineOf(kMonitorSection, name),
           std::string(name) + "=" + std::to_string(value) + " is taken as 1"});
    }
  }
  std::string command = config.ReadString(kMonitorSection, "ONCHANGE", "");
  std::string metrics = MetricsPath(config, executablePath);
  check.facts.push_back("change command: " + (command.empty() ? "none" : command));
  check.facts.push_back("metrics file: " + (metrics.empty() ? "none" : metrics));
  if (!metrics.empty()) {
    std::string problem = monitor::MetricsTargetProblem(metrics, executablePath);
    if (!problem.empty()) {
      check.problems.push_back(
          {check.LineOf(kMonitorSection, "METRICS"),
           "METRICS=" + metrics + ": the service does not write it: " + problem});
    }
  }
  std::string others = ChangeableByOthers(executablePath);
  if (!others.empty()) {
    check.problems.push_back(
        {0, others + ": /install refuses, and the service runs no change command"});
  }
}

void UnresolvedHost(const std::string& host, const std::string& reason, ConfigCheck& check) {
  check.facts.push_back("host: " + host + " (does not resolve now)");
  check.problems.push_back(
      {check.LineOf(kPingSection, "IP"),
       "IP=" + host + " does not resolve now: " + reason + "; every ping fails until it does"});
}

std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string contents;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    contents.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (contents.size() > static_cast<std::size_t>(TIniFile::kMaxFileSize)) break;
  }
  return contents;
}

}  // namespace

int ConfigCheck::LineOf(const std::string& section, const std::string& key) const {
  auto found = keyLines.find(Upper(section) + "/" + Upper(key));
  return found == keyLines.end() ? 0 : found->second;
}

ConfigCheck CheckConfiguration(const std::string& executablePath, const HostResolver& resolve) {
  ConfigCheck check;
  check.path = ConfigPath(executablePath);
  std::optional<std::string> contents = ReadWhole(check.path);
  if (!contents) {
    check.problems.push_back(
        {0, "no QUELT.ini (or it cannot be read): every setting is its default"});
  } else if (contents->size() > static_cast<std::size_t>(TIniFile::kMaxFileSize)) {
    check.problems.push_back({0, "larger than 1 MiB: the service reads none of it"});
  } else {
    LineCheck lines(check);
    for (const IniLine& line : platform::ReadIniLines(*contents)) lines.Take(line);
  }
  TIniFile config(check.path);
  if (contents && !config.SectionExists(kPingSection)) {
    check.problems.push_back({0, "no [PING] section: the service pings 127.0.0.1 every 10 s"});
  }
  std::string host = config.ReadString(kPingSection, "IP", kDefaultHost);
  platform::AddressFamily family = ReadFamily(config);
  std::string familyText = config.ReadString(kPingSection, "FAMILY", "");
  platform::AddressFamily ignored;
  if (!familyText.empty() && !platform::ParseAddressFamily(familyText, ignored)) {
    check.problems.push_back(
        {check.LineOf(kPingSection, "FAMILY"), "FAMILY=" + familyText +
                                                   " is none of 4, 6 and any: names are "
                                                   "looked up in IPv4"});
  }
  static const char* const lookups[] = {"IPv4", "IPv6", "IPv4 first, then IPv6"};
  check.facts.push_back("family: " + platform::AddressFamilyText(family) + " (names looked up in " +
                        lookups[static_cast<int>(family)] + "; an address keeps its own)");
  try {
    check.facts.push_back("host: " + host + " (resolves to " + resolve(host, family) + " now)");
  } catch (const ESocketError& error) {
    UnresolvedHost(host, platform::SocketErrorWords(error.SocketErrorCode), check);
  } catch (...) {
    std::string reason = host::ExceptionMessage(std::current_exception());
    for (char& c : reason) c = c == '\r' || c == '\n' ? ' ' : c;
    UnresolvedHost(host, reason, check);
  }
  CheckInterval(config, check);
  std::int32_t timeout = config.ReadInteger(kPingSection, "TIMEOUT", kDefaultTimeout);
  std::int32_t waitMs = TimeoutMs(timeout);
  check.facts.push_back("reply wait: " + IntervalText(static_cast<std::uint32_t>(waitMs)));
  if (waitMs != timeout * 1000) {
    check.problems.push_back({check.LineOf(kPingSection, "TIMEOUT"),
                              "TIMEOUT=" + std::to_string(timeout) + " is no wait of 1 to " +
                                  std::to_string(kDefaultTimeout) + " s: the service waits " +
                                  IntervalText(static_cast<std::uint32_t>(waitMs))});
  }
  CheckMonitor(config, executablePath, check);
  return check;
}

std::string ConfigCheckText(const ConfigCheck& check) {
  std::string text = "configuration: " + check.path + "\n";
  for (const std::string& fact : check.facts) text += fact + "\n";
  for (const ConfigProblem& problem : check.problems) {
    text +=
        (problem.line ? "line " + std::to_string(problem.line) + ": " : "") + problem.text + "\n";
  }
  text += check.problems.empty() ? "no problems\n"
                                 : std::to_string(check.problems.size()) + " problem" +
                                       (check.problems.size() == 1 ? "" : "s") + "\n";
  return text;
}

}  // namespace service
