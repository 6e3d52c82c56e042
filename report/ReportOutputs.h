#pragma once
// Where a report goes: the text or CSV on standard output, the picture and the page to files.
#include <iosfwd>
#include <string>
#include <vector>

#include "report/Report.h"

namespace report {

// False, with a message on err, when the picture or the page would be written over one of the
// files the report reads (under any of its names), or its name holds what no file may replace (a
// folder, a FIFO, a device). Each is written under a name of its own beside its own and renamed
// over it whole: a link at its name is replaced, never written through.
bool OutputsMayBeWritten(const ReportOptions& options, const std::vector<std::string>& files,
                         const std::string& program, std::ostream& err);

// Writes the text or CSV to out and the picture and the page the options ask for. The exit
// status: 0, or 1 when one of them could not be written all (said on err).
int WriteOutputs(const ReportOptions& options, const ReportData& data, const Timeline& timeline,
                 const std::string& program, std::ostream& out, std::ostream& err);

}  // namespace report
