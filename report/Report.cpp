#include "report/Report.h"

#include <algorithm>
#include <ostream>

#include "logging/CustomLogger.h"
#include "platform/files/Files.h"
#include "report/LogFiles.h"
#include "report/PingedHosts.h"
#include "report/ReportOutputs.h"

namespace report {
namespace {

// At most this many unreadable lines are named one by one.
constexpr std::int64_t kNamedUnreadable = 20;

// The files of the report. A log with its siblings is first looked at as the viewer does: taken
// for a moment with no sharing, which creates a missing log and moves aside a full one. Then the
// files are read as the viewer follows a log, without taking them for the whole read.
std::vector<std::string> FilesToRead(const ReportOptions& options, const std::string& defaultLog) {
  if (!options.files.empty()) return InTimeOrder(options.files);
  std::string log = options.log.empty() ? defaultLog : options.log;
  TCustomLogger look(log);
  if (look.OpenLog()) look.CloseLog();
  std::vector<std::string> files = LogWithSiblings(log);
  // A log that was just moved aside, or that could not be created, is no error while its
  // siblings are there.
  if (files.size() > 1 && !platform::FileExists(log)) files.pop_back();
  return files;
}

// Hands every line of the files to the stream; lines that cannot be read are counted and the
// first of them named on err. False when a file cannot be read.
bool ReadFiles(const std::vector<std::string>& files, LineParser& parser, TickStream& stream,
               PingedHosts& hosts, const Period& period, std::int64_t& unreadable,
               const std::string& program, std::ostream& err) {
  for (const std::string& path : files) {
    std::int64_t read = 0, notRead = 0;
    auto onLine = [&](std::string_view text, std::size_t number) {
      LogLine line;
      if (parser.Parse(text, line)) {
        stream.Add(line);
        if (line.kind == LineKind::Sending && period.Contains(DayOf(line.at))) hosts.Note(text);
        ++read;
        return;
      }
      ++notRead;
      if (unreadable + notRead <= kNamedUnreadable) {
        err << program << ": " << path << ":" << number << ": not a line of the log, left out\n";
      }
    };
    std::string error;
    if (!ReadLines(path, onLine, error)) {
      err << program << ": cannot read " << path << ": " << error
          << "; name a log file that exists and that you may read\n";
      return false;
    }
    if (read == 0 && notRead > 0) {
      err << program << ": no line of " << path
          << " could be read; if it was written under another locale, name it with --locale\n";
    }
    unreadable += notRead;
  }
  if (unreadable > kNamedUnreadable) {
    err << program << ": " << unreadable - kNamedUnreadable << " more lines left out\n";
  }
  return true;
}

}  // namespace

int RunReport(const ReportOptions& options, const platform::FormatSettings& settings,
              const std::string& defaultLog, const std::string& program, std::ostream& out,
              std::ostream& err) {
  DayTable days(options.period);
  Outages outages(options.period);
  CurrentState state;
  Timeline timeline(options.period);
  std::vector<TickSink*> sinks{&days, &outages, &state};
  if (!options.svg.empty() || !options.html.empty()) sinks.push_back(&timeline);
  TickStream stream(sinks);
  LineParser parser(settings);
  PingedHosts hosts;

  ReportData data;
  std::vector<std::string> files = FilesToRead(options, defaultLog);
  if (!OutputsSpareInputs(options, files, program, err)) return 1;
  if (!ReadFiles(files, parser, stream, hosts, options.period, data.unreadable, program, err))
    return 1;
  stream.Finish();

  data.period = options.period;
  data.files = files.size();
  data.host = hosts.Text();
  data.from = std::max(stream.FirstLine(), options.period.Start());
  data.to = std::min(stream.LastLine(), options.period.End() - 1);
  data.anyLine = stream.AnyLine() && data.from <= data.to;
  data.stopped = stream.Stopped();
  data.days = &days;
  data.outages = &outages;
  data.outagesInTimeOrder = options.outagesInTimeOrder;
  data.state = &state;

  return WriteOutputs(options, data, timeline, program, out, err);
}

}  // namespace report
