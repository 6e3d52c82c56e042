#include "report/ReportOutputs.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "platform/base/OSError.h"

namespace report {
namespace {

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
    // In time order each outage was written as it ended.
    if (!options.outagesInTimeOrder) WriteOutagesCsv(data, out);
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

// The outputs that go to files.
struct FileOutput {
  const char* option;
  const std::string& path;
  Writer write;
};

std::array<FileOutput, 2> FileOutputs(const ReportOptions& options) {
  return {FileOutput{"--svg", options.svg, &WriteSvg},
          FileOutput{"--html", options.html, &WriteHtml}};
}

}  // namespace

bool OutputsSpareInputs(const ReportOptions& options, const std::vector<std::string>& files,
                        const std::string& program, std::ostream& err) {
  for (const FileOutput& output : FileOutputs(options)) {
    if (!output.path.empty() && IsRead(output.path, files)) {
      err << program << ": " << output.option << " " << output.path
          << " names a file the report reads; name another file to write to\n";
      return false;
    }
  }
  return true;
}

int WriteOutputs(const ReportOptions& options, const ReportData& data, const Timeline& timeline,
                 const std::string& program, std::ostream& out, std::ostream& err) {
  int status = 0;
  if (std::string reason; !WriteOut(options, data, out, reason)) {
    err << program << ": cannot write the report: " << reason
        << "; write it where there is room, to a reader that takes it all\n";
    status = 1;
  }
  for (const FileOutput& output : FileOutputs(options)) {
    if (!output.path.empty() && !WriteFile(output.path, output.write, data, timeline)) {
      err << program << ": cannot write " << output.path
          << "; name a file in a folder where you may write\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace report
