#include "report/ReportOutputs.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <streambuf>

#include "platform/base/OSError.h"
#include "platform/files/Files.h"
#include "platform/files/ReplacingFile.h"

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

// A stream's bytes into a file that replaces another, in pieces.
class ReplacingBuffer : public std::streambuf {
 public:
  explicit ReplacingBuffer(platform::ReplacingFile& file) : file_(file) {
    setp(piece_, piece_ + sizeof piece_);
  }
  ~ReplacingBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  int sync() override {
    bool written = file_.Write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(piece_, piece_ + sizeof piece_);
    return written ? 0 : -1;
  }

 private:
  platform::ReplacingFile& file_;
  char piece_[64 * 1024];
};

// The picture or the page as the metrics file is written: under a name of its own beside path,
// renamed over it when whole. Empty on success, else why not.
std::string WriteFile(const std::string& path, Writer write, const ReportData& data,
                      const Timeline& timeline) {
  platform::ReplacingFile file(path, platform::ReplacingFile::UniqueTempPath(path));
  if (file.IsOpen()) {
    ReplacingBuffer buffer(file);
    std::ostream out(&buffer);
    write(data, timeline, out);
    out.flush();
  }
  std::string failure;
  return file.Replace(failure) ? std::string() : failure;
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

bool OutputsMayBeWritten(const ReportOptions& options, const std::vector<std::string>& files,
                         const std::string& program, std::ostream& err) {
  for (const FileOutput& output : FileOutputs(options)) {
    if (output.path.empty()) continue;
    if (IsRead(output.path, files)) {
      err << program << ": " << output.option << " " << output.path
          << " names a file the report reads; name another file to write to\n";
      return false;
    }
    // Never replaced, and never written through: a FIFO would hold the report for good.
    if (platform::NamesNoFile(output.path)) {
      err << program << ": " << output.option << " " << output.path
          << " names a folder, a FIFO or a device, which the report does not replace; name a"
             " file to write to\n";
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
  // The CSV has no room for a note: what it leaves out is said here.
  if (options.csv == CsvKind::Days && data.anyLine) {
    for (const DayStretch& stretch : data.Stretches(DayTable::kMostQuietCsvDays)) {
      if (!stretch.listed)
        err << program << ": " << QuietText(stretch, "listed in the CSV") << "\n";
    }
  }
  for (const FileOutput& output : FileOutputs(options)) {
    if (output.path.empty()) continue;
    if (std::string failure = WriteFile(output.path, output.write, data, timeline);
        !failure.empty()) {
      err << program << ": cannot write " << output.path << " (" << failure
          << "); name a file in a folder where you may write\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace report
