#include "logging/readers/ShownText.h"

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A cut that falls inside a character of UTF-8 (the Linux log's code page) takes the whole
// character away: its start alone would make the viewer take all of the text as Latin-1.
void DropSplitCharacter(char next, std::string& out) {
  if (!IsContinuation(next)) return;
  std::size_t keep = out.size();
  while (keep > out.size() - 3 && IsContinuation(out[keep - 1])) --keep;
  if (static_cast<unsigned char>(out[keep - 1]) >= 0xC0) out.resize(keep - 1);
}

}  // namespace

void ShownText::EndLine(std::string& out) {
  out.append("\r\n", 2);
  length_ = 0;
  nulsOnly_ = false;
}

void ShownText::Add(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    if (crHeld_) {
      crHeld_ = false;
      if (c == '\n') {
        if (length_ > 0 || !nulsOnly_) out.append("\r\n", 2);
        length_ = 0;
        nulsOnly_ = false;
        continue;
      }
      if (length_ < kLongestShownLine) out.push_back('\r');
      ++length_;
    }
    if (c == '\0') {
      if (length_ > 0) EndLine(out);
      nulsOnly_ = true;
    } else if (c == '\r') {
      crHeld_ = true;
    } else if (c == '\n') {
      if (length_ > 0 || !nulsOnly_) out.push_back('\n');  // an LF alone, as the log has it
      length_ = 0;
      nulsOnly_ = false;
    } else {
      if (length_ < kLongestShownLine) {
        out.push_back(c);
      } else if (length_ == kLongestShownLine) {
        DropSplitCharacter(c, out);
      }
      ++length_;
    }
  }
}

void ShownText::Finish(std::string& out) {
  if (crHeld_) out.push_back('\r');
  crHeld_ = false;
}
