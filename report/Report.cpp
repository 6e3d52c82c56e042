#include "report/Report.h"

#include <algorithm>
#include <ostream>

#include "logging/readers/LogMoment.h"
#include "logging/writer/LogMessages.h"
#include "platform/files/Files.h"
#include "report/LogFiles.h"
#include "report/PingedHosts.h"
#include "report/ReportOutputs.h"
#include "report/StampChoice.h"

namespace report {
namespace {

// At most this many unreadable lines are named one by one.
constexpr std::int64_t kNamedUnreadable = 20;

// The live log is first looked at as the viewer does: taken for a moment with no sharing, which
// creates a missing log and moves aside a full one. A rotated log is not looked at: it moves no
// more. Then the files are read as the viewer follows a log, without taking them for the read.
void LookAtLiveLog(const std::string& log) {
  if (IsRotatedName(log)) return;
  TakeLogForAMoment(log);
}

// The files the report reads, which the picture and the page must not replace: those named, or
// the log with its siblings.
std::vector<std::string> FilesNamed(const ReportOptions& options, const std::string& defaultLog) {
  if (!options.files.empty()) return options.files;
  return LogWithSiblings(options.log.empty() ? defaultLog : options.log);
}

// Hands every line of the files to the stream; lines that cannot be read are counted and the
// first of them named on err. False when a file cannot be read.
bool ReadFiles(const ReportOptions& options, const std::string& defaultLog, const LocalZone& zone,
               LineParser& parser, TickStream& stream, PingedHosts& hosts, ReportData& data,
               std::int64_t& readLines, const std::string& program, std::ostream& err) {
  auto onFailure = [&](const std::string& path, const std::string& error) {
    err << program << ": cannot read " << path << ": " << error
        << "; name a log file that exists and that you may read\n";
  };
  auto onFile = [&](const std::string& path, platform::SharedReadFile& file) {
    std::int64_t read = 0, notRead = 0;
    auto onLine = [&](std::string_view text, std::size_t number) {
      LogLine line;
      std::string_view message;
      if (parser.Parse(text, line, message)) {
        stream.Add(line);
        if (line.kind == LineKind::Sending && options.period.Contains(zone.DayOf(line.at))) {
          hosts.Note(message.substr(kSendingEcho.size()));
        }
        ++read;
        return;
      }
      ++notRead;
      if (data.unreadable + notRead <= kNamedUnreadable) {
        err << program << ": " << path << ":" << number << ": not a line of the log, left out\n";
      }
    };
    std::string error;
    if (!ReadLines(file, onLine, error)) {
      onFailure(path, error);
      return false;
    }
    if (read == 0 && notRead > 0) {
      err << program << ": no line of " << path
          << " could be read; if it was written under another locale, name it with --locale\n";
    }
    data.unreadable += notRead;
    readLines += read;
    ++data.files;
    return true;
  };
  bool read;
  if (!options.files.empty()) {
    // From the file's first block: the service's lines are short.
    auto firstLine = [&](platform::SharedReadFile& file) -> std::optional<Seconds> {
      std::string block(64 * 1024, '\0'), error;
      std::int64_t got = file.Read(block.data(), block.size(), error);
      LineParser firstParser = parser;
      std::string_view text(block.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
      for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
           text.remove_prefix(end + 1)) {
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LogLine parsed;
        if (firstParser.Parse(line, parsed)) return parsed.at;
      }
      return std::nullopt;
    };
    read = ReadNamedFiles(options.files, firstLine, onFile, onFailure);
  } else {
    std::string log = options.log.empty() ? defaultLog : options.log;
    LookAtLiveLog(log);
    read = ReadLogWithSiblings(log, onFile, onFailure);
  }
  if (!read) return false;
  if (data.unreadable > kNamedUnreadable) {
    err << program << ": " << data.unreadable - kNamedUnreadable << " more lines left out\n";
  }
  return true;
}

// The formats the log may be written in: the one of the locale the report was given or runs
// under first, then those the two systems write under that locale, or under any we know.
std::vector<StampFormat> Candidates(const ReportOptions& options,
                                    const platform::FormatSettings& settings) {
  std::vector<StampFormat> candidates{
      {options.locale.empty() ? "this system's locale" : options.locale, settings}};
  for (StampFormat& known :
       options.locale.empty() ? KnownStampFormats() : KnownStampFormats(options.locale)) {
    if (!SameFormat(known.settings, settings)) candidates.push_back(std::move(known));
  }
  return candidates;
}

// "4.1.2027 13:00:00 (de-DE) or 04.01.2027 13:00:00 (de_DE)"
std::string FormatsText(const std::vector<StampFormat>& formats,
                        const std::vector<std::size_t>& which) {
  std::string text;
  for (std::size_t i = 0; i < which.size(); ++i) {
    const StampFormat& format = formats[which[i]];
    text += (i == 0                  ? ""
             : i + 1 == which.size() ? " or "
                                     : ", ") +
            SampleStamp(format.settings) + " (" + format.locale + ")";
  }
  return text;
}

// Which of the candidates the log's lines are read with; false, said on err, when its first
// lines read as well in formats that disagree about their time.
bool ChooseFormat(const ReportOptions& options, const std::string& defaultLog,
                  const std::vector<StampFormat>& candidates, platform::FormatSettings& settings,
                  const std::string& program, std::ostream& err) {
  if (candidates.size() < 2) return true;
  std::vector<std::string> sample = SampleLines(FilesNamed(options, defaultLog), candidates);
  StampChoice choice =
      ChooseStampFormat(std::vector<std::string_view>(sample.begin(), sample.end()), candidates);
  if (!choice.chosen) {
    err << program << ": the log's timestamps read as " << FormatsText(candidates, choice.rivals)
        << ", which differ; name the locale it was written under with --locale\n";
    return false;
  }
  settings = candidates[*choice.chosen].settings;
  return true;
}

}  // namespace

int RunReport(const ReportOptions& options, const platform::FormatSettings& settings,
              const LocalZone& zone, const std::string& defaultLog, const std::string& program,
              std::ostream& out, std::ostream& err) {
  // Only what the outputs asked for is built: the CSV of the days holds no outage, the CSV of
  // the outages in time order writes each as it ends, and the marks are kept only for the
  // picture and the page.
  const bool streamOutages = options.csv == CsvKind::Outages && options.outagesInTimeOrder;
  DayTable days(options.period, zone);
  Outages outages(options.period, zone,
                  options.outagesInTimeOrder ? OutageOrder::Time : OutageOrder::LongestFirst);
  Outages streamed(options.period, zone, OutageOrder::Time,
                   [&](const Outage& o) { WriteOutageCsvRow(o, zone, out); });
  CurrentState state;
  Timeline timeline(options.period, zone);
  std::vector<TickSink*> sinks{&days, &state};
  if (streamOutages) sinks.push_back(&streamed);
  // The text and the page list the outages; the CSV of the days does not.
  if (!options.html.empty() || (options.csv != CsvKind::Days && !streamOutages)) {
    sinks.push_back(&outages);
  }
  if (!options.svg.empty() || !options.html.empty()) sinks.push_back(&timeline);
  TickStream stream(zone, sinks);
  PingedHosts hosts;

  ReportData data;
  if (!OutputsMayBeWritten(options, FilesNamed(options, defaultLog), program, err)) return 1;
  const std::vector<StampFormat> candidates = Candidates(options, settings);
  platform::FormatSettings chosen = settings;
  if (!ChooseFormat(options, defaultLog, candidates, chosen, program, err)) return 1;
  LineParser parser(chosen, zone);
  if (streamOutages) WriteOutagesCsvHeader(out);
  std::int64_t readLines = 0;
  if (!ReadFiles(options, defaultLog, zone, parser, stream, hosts, data, readLines, program, err))
    return 1;
  stream.Finish();
  // Lines there were, and not one of them read: no report, but which format was looked for.
  if (readLines == 0 && data.unreadable > 0) {
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < (options.locale.empty() ? 1 : candidates.size()); ++i)
      expected.push_back(i);
    err << program << ": not one line could be read: the timestamps were expected as "
        << FormatsText(candidates, expected)
        << "; name the locale the log was written under with --locale\n";
    return 1;
  }

  data.period = options.period;
  data.zone = &zone;
  data.host = hosts.Text();
  data.from = std::max(stream.EarliestLine(), options.period.Start(zone));
  data.to = std::min(stream.LatestLine(), options.period.End(zone) - 1);
  data.anyLine = stream.AnyLine() && data.from <= data.to;
  data.stopped = stream.Stopped();
  data.days = &days;
  data.outages = &outages;
  data.outagesInTimeOrder = options.outagesInTimeOrder;
  data.state = &state;

  return WriteOutputs(options, data, timeline, program, out, err);
}

}  // namespace report
