#pragma once
// The report program's command line.
#include <string>
#include <vector>

#include "report/TickStream.h"

namespace report {

enum class CsvKind { None, Days, Outages };

struct ReportOptions {
  std::string log;                 // read with its rotated siblings; empty: the service's log
  std::vector<std::string> files;  // named files, read instead of a log and its siblings
  std::string locale;              // the locale the log was written under; empty: ours
  Period period;                   // --since, --until
  CsvKind csv = CsvKind::None;
  bool outagesInTimeOrder = false;  // else longest first
  std::string svg;                  // the timeline picture's file; empty: none
  std::string html;                 // the web page's file; empty: none
  bool help = false;
  bool version = false;
};

// Reads the arguments after the program's name. False with a message that says what to do.
bool ParseOptions(const std::vector<std::string>& args, ReportOptions& options, std::string& error);

// What --help prints.
std::string UsageText(const std::string& program);

}  // namespace report
