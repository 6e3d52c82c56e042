#pragma once
// What the logging tests share: a folder of their own, a clock they set, and whole-file reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "logging/writer/CustomLogger.h"
#include "tests/support/TempFolder.h"

// A local clock that stands still until the test moves it.
struct FixedClock {
  platform::LocalDateTime now{2026, 12, 20, 8, 5, 9, 400};
  LocalClock Source() {
    return [this] { return now; };
  }
};

// Settings that write 20.12.2026 8:05:09, as a 24-hour locale without leading zero does.
inline platform::FormatSettings DottedSettings() {
  platform::FormatSettings s;
  s.shortDateFormat = "dd/mm/yyyy";
  s.dateSeparator = '.';
  return s;
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Lines "line 1" .. "line count", each ending in CR LF.
inline std::string NumberedLines(int count, int first = 1) {
  std::string text;
  for (int i = first; i < first + count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// A file of exactly size bytes of 'x', with no line end.
inline void FillFile(const std::string& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string chunk(1 << 20, 'x');
  for (std::size_t left = size; left > 0;) {
    std::size_t n = std::min(left, chunk.size());
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

inline std::uintmax_t SizeOf(const std::string& path) { return std::filesystem::file_size(path); }
