#pragma once
// What a viewer shows of the log's bytes, in the log's own line form (CR LF). A run of NUL bytes,
// which a power cut during appends leaves where lines were, ends the line before it and shows
// as nothing, so that the lines after it are shown; a line that held only NULs is not shown. A
// line longer than kLongestShownLine, which the service never writes, is shown cut to that
// length, so that a viewer's memory and its answers stay small whatever the log holds.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kLongestShownLine = 4096;

class ShownText {
 public:
  // Appends to out what is shown of bytes that follow those added before.
  void Add(std::string_view bytes, std::string& out);
  // The bytes end here: a CR held back to see whether an LF follows it is appended.
  void Finish(std::string& out);
  // Starts over, as at the start of a log.
  void Reset() { *this = ShownText(); }

 private:
  void EndLine(std::string& out);

  std::size_t length_ = 0;  // of the line shown so far
  bool crHeld_ = false;     // the last byte was a CR
  bool nulsOnly_ = false;   // the line so far held NULs and nothing else
};
