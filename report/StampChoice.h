#pragma once
// Which format a log's timestamps are written in, when the report was not told or was told a
// locale that the two systems write differently: the format that reads the most lines of the
// log's first block.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logging/readers/StampFormats.h"

namespace report {

struct StampChoice {
  std::optional<std::size_t> chosen;  // the index in the candidates
  std::vector<std::size_t> rivals;    // without one: the candidates that read the lines differently
};

// Reads lines (without their line ends) with each candidate. The first candidate is the one the
// report would use anyway: it stays whenever it reads as many lines as any other. Others that
// read as many must read every line at the same time, or none is chosen.
StampChoice ChooseStampFormat(const std::vector<std::string_view>& lines,
                              const std::vector<StampFormat>& candidates);

// The first lines of the first of the files whose first block holds a line that one of the
// candidates reads: the lines the choice is made from. Files that cannot be read are passed over.
std::vector<std::string> SampleLines(const std::vector<std::string>& paths,
                                     const std::vector<StampFormat>& candidates);

}  // namespace report
