#include "logging/ShownText.h"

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
      if (length_ < kLongestShownLine) out.push_back(c);
      ++length_;
    }
  }
}

void ShownText::Finish(std::string& out) {
  if (crHeld_) out.push_back('\r');
  crHeld_ = false;
}
