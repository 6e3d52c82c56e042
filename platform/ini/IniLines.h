#pragma once
// A configuration file's lines as the INI reader sees them, numbered, for telling a person which
// line says what. The same lexical rules as platform/ini/IniFile.h.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct IniLine {
  enum class Kind { Section, Key, Comment, NoValue };
  int number = 0;  // from 1; CR LF, CR and LF each end one line
  Kind kind = Kind::Key;
  std::string name;   // the section's or the key's name as written, without blanks
  std::string value;  // a key's value as the reader gives it (unquoted, cut)
};

// The lines of a file holding contents that are not blank: "[name]" headers, key=value lines,
// ";" comment lines, and lines without "=" (which the reader takes as keys without a value).
std::vector<IniLine> ReadIniLines(std::string_view contents);

}  // namespace platform
