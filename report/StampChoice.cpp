#include "report/StampChoice.h"

#include "platform/files/SharedRead.h"
#include "report/LogLine.h"

namespace report {
namespace {

// What one candidate reads of the lines: how many, and each line's instant (or none).
struct Reading {
  std::size_t read = 0;
  std::vector<std::optional<Seconds>> at;
};

Reading ReadWith(const std::vector<std::string_view>& lines, const StampFormat& format) {
  // Wall-clock times alone tell formats apart: no zone is needed.
  const LocalZone zone = LocalZone::Utc();
  LineParser parser(format.settings, zone);
  Reading reading;
  for (std::string_view line : lines) {
    LogLine parsed;
    if (parser.Parse(line, parsed)) {
      ++reading.read;
      reading.at.push_back(parsed.at);
    } else {
      reading.at.push_back(std::nullopt);
    }
  }
  return reading;
}

}  // namespace

StampChoice ChooseStampFormat(const std::vector<std::string_view>& lines,
                              const std::vector<StampFormat>& candidates) {
  StampChoice choice;
  if (candidates.empty()) return choice;
  std::vector<Reading> readings;
  std::size_t most = 0;
  for (const StampFormat& candidate : candidates) {
    readings.push_back(ReadWith(lines, candidate));
    most = std::max(most, readings.back().read);
  }
  if (readings[0].read == most) {
    choice.chosen = 0;
    return choice;
  }
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    if (readings[i].read != most) continue;
    if (!choice.chosen) {
      choice.chosen = i;
    } else if (readings[i].at != readings[*choice.chosen].at) {
      choice.rivals.push_back(i);
    }
  }
  if (!choice.rivals.empty()) {
    choice.rivals.insert(choice.rivals.begin(), *choice.chosen);
    choice.chosen.reset();
  }
  return choice;
}

std::vector<std::string> SampleLines(const std::vector<std::string>& paths,
                                     const std::vector<StampFormat>& candidates) {
  for (const std::string& path : paths) {
    platform::SharedReadFile file;
    std::string error;
    if (!file.Open(path, error)) continue;
    // The service's lines are short: its first block holds hundreds of them.
    std::string block(64 * 1024, '\0');
    std::int64_t got = file.Read(block.data(), block.size(), error);
    if (got <= 0) continue;
    block.resize(static_cast<std::size_t>(got));
    std::vector<std::string> lines;
    std::vector<std::string_view> views;
    std::string_view text(block);
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(end + 1)) {
      std::string_view line = text.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.emplace_back(line);
    }
    for (const std::string& line : lines) views.push_back(line);
    for (const StampFormat& candidate : candidates) {
      if (ReadWith(views, candidate).read > 0) return lines;
    }
  }
  return {};
}

}  // namespace report
