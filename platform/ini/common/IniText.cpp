#include "platform/ini/common/IniText.h"

#include "platform/ini/IniLines.h"

#include "platform/base/SameText.h"

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t\v\f\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The profile functions hand names and values on as C strings, so a NUL ends them.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

bool SameName(std::string_view stored, std::string_view wanted) {
  return SameTextAscii(UpToNul(stored), wanted);
}

// Hands out the trimmed, non-blank lines of a text one by one; CR and LF each end a line.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}

  std::optional<std::string_view> Next() {
    while (!rest_.empty()) {
      std::size_t end = rest_.find_first_of("\r\n");
      std::string_view line = Trim(rest_.substr(0, end));
      rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
      if (!line.empty()) return line;
    }
    return std::nullopt;
  }

 private:
  std::string_view rest_;
};

// The name of a section header line; a "[" without any "]" makes an ordinary key line.
std::optional<std::string_view> SectionName(std::string_view line) {
  if (!line.starts_with('[')) return std::nullopt;
  std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

std::string UnquotedValue(std::string_view value) {
  value = UpToNul(value);
  bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front();
  if (quoted) value = value.substr(1, value.size() - 2);
  return std::string(value.substr(0, kIniValueLimit));
}

}  // namespace

std::optional<std::string> LookupIniValue(std::string_view contents, std::string_view section,
                                          std::string_view key) {
  if (contents.starts_with(kByteOrderMark)) contents.remove_prefix(kByteOrderMark.size());
  section = Trim(UpToNul(section));
  key = Trim(UpToNul(key));

  bool inSection = section.empty();  // the keys before the first header form the section ""
  LineReader lines(contents);
  while (auto line = lines.Next()) {
    if (auto name = SectionName(*line)) {
      if (inSection) return std::nullopt;  // later sections of the same name are never searched
      inSection = SameName(*name, section);
      continue;
    }
    if (!inSection) continue;
    std::size_t equals = line->find('=');
    if (!SameName(Trim(line->substr(0, equals)), key)) continue;
    if (equals == std::string_view::npos) return std::nullopt;  // the first match has no value
    return UnquotedValue(Trim(line->substr(equals + 1)));
  }
  return std::nullopt;
}

bool HasIniSection(std::string_view contents, std::string_view section) {
  if (contents.starts_with(kByteOrderMark)) contents.remove_prefix(kByteOrderMark.size());
  section = Trim(UpToNul(section));
  LineReader lines(contents);
  while (auto line = lines.Next()) {
    auto name = SectionName(*line);
    if (name && SameName(*name, section)) return true;
  }
  return false;
}

std::string IniDefaultValue(std::string_view def) {
  def = UpToNul(def);
  std::size_t end = def.find_last_not_of(' ');
  def = end == std::string_view::npos ? std::string_view{} : def.substr(0, end + 1);
  return std::string(def.substr(0, kIniValueLimit));
}

std::vector<IniLine> ReadIniLines(std::string_view contents) {
  if (contents.starts_with(kByteOrderMark)) contents.remove_prefix(kByteOrderMark.size());
  std::vector<IniLine> lines;
  int number = 0;
  while (!contents.empty()) {
    std::size_t end = contents.find_first_of("\r\n");
    std::string_view line = Trim(contents.substr(0, end));
    std::size_t next = end == std::string_view::npos ? contents.size() : end + 1;
    // CR LF ends one line, as an editor shows it.
    if (end != std::string_view::npos && contents[end] == '\r' && next < contents.size() &&
        contents[next] == '\n') {
      ++next;
    }
    contents.remove_prefix(next);
    ++number;
    if (line.empty()) continue;
    IniLine entry;
    entry.number = number;
    std::size_t equals = line.find('=');
    if (auto name = SectionName(line)) {
      entry.kind = IniLine::Kind::Section;
      entry.name = std::string(UpToNul(*name));
    } else if (line.starts_with(';')) {
      entry.kind = IniLine::Kind::Comment;
      entry.name = std::string(line);
    } else if (equals == std::string_view::npos) {
      entry.kind = IniLine::Kind::NoValue;
      entry.name = std::string(UpToNul(line));
    } else {
      entry.name = std::string(UpToNul(Trim(line.substr(0, equals))));
      entry.value = UnquotedValue(Trim(line.substr(equals + 1)));
    }
    lines.push_back(std::move(entry));
  }
  return lines;
}

}  // namespace platform
