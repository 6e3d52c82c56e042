#include "report/Report.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "logging/CustomLogger.h"
#include "logging/LogMessages.h"
#include "platform/base/OSError.h"
#include "platform/files/Files.h"
#include "report/LogFiles.h"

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

// The hosts the ticks pinged, in the order first seen. A changed configuration gives one more;
// past a few, the rest are only said to be there.
class PingedHosts {
 public:
  void Note(std::string_view line) {
    std::size_t at = line.find(kSendingEcho);
    if (at == std::string_view::npos) return;
    std::string_view host = line.substr(at + kSendingEcho.size());
    if (!names_.empty() && names_.back() == host) return;
    if (std::find(names_.begin(), names_.end(), host) != names_.end()) return;
    if (names_.size() == kMostNamed) {
      more_ = true;
      return;
    }
    names_.emplace_back(host);
  }

  std::string Text() const {
    std::string text;
    for (const std::string& name : names_) text += (text.empty() ? "" : ", ") + name;
    return more_ ? text + ", ..." : text;
  }

 private:
  static constexpr std::size_t kMostNamed = 4;
  std::vector<std::string> names_;
  bool more_ = false;
};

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

// A picture or a page written over a file the report reads would replace the log it was made
// from: the same file under any name (a link, another spelling of the path) is refused.
bool IsRead(const std::string& output, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::error_code error;
    if (std::filesystem::equivalent(output, file, error)) return true;
  }
  return false;
}

using Writer = void (*)(const ReportData&, const Timeline&, std::ostream&);

bool WriteFile(const std::string& path, Writer write, const ReportData& data,
               const Timeline& timeline) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) write(data, timeline, file);
  return file && file.flush();
}

// The text or CSV on out. False when it could not all be written (a full disk, a reader that
// went away), with the system's reason when it gave one.
bool WriteOut(const ReportOptions& options, const ReportData& data, std::ostream& out,
              std::string& reason) {
  errno = 0;
  if (options.csv == CsvKind::Days) {
    WriteDaysCsv(data, out);
  } else if (options.csv == CsvKind::Outages) {
    WriteOutagesCsv(data, out);
  } else {
    WriteText(data, out);
  }
  if (out.flush()) return true;
  // The system's own word for the failed write (on Windows the C runtime's errno for a closed
  // pipe says only "Invalid argument").
  int code = platform::LastSystemError();
  reason = code != 0 ? platform::SystemErrorText(code) : "the stream refused it";
  if (!reason.empty() && reason.back() == '.') reason.pop_back();  // a sentence goes on after it
  return false;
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
  const struct {
    const char* option;
    const std::string& path;
    Writer write;
  } outputs[] = {{"--svg", options.svg, &WriteSvg}, {"--html", options.html, &WriteHtml}};
  for (const auto& output : outputs) {
    if (!output.path.empty() && IsRead(output.path, files)) {
      err << program << ": " << output.option << " " << output.path
          << " names a file the report reads; name another file to write to\n";
      return 1;
    }
  }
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

  int status = 0;
  if (std::string reason; !WriteOut(options, data, out, reason)) {
    err << program << ": cannot write the report: " << reason
        << "; write it where there is room, to a reader that takes it all\n";
    status = 1;
  }
  for (const auto& output : outputs) {
    if (!output.path.empty() && !WriteFile(output.path, output.write, data, timeline)) {
      err << program << ": cannot write " << output.path
          << "; name a file in a folder where you may write\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace report
