// What a viewer shows of the log's bytes: the log's own lines as they are, NUL runs as line
// ends that show nothing, and very long lines cut; the same whichever way the bytes are split.
#include "logging/readers/ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

std::string Shown(const std::string& bytes, std::size_t piece) {
  ShownText shown;
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    shown.Add(std::string_view(bytes).substr(at, piece), out);
  shown.Finish(out);
  return out;
}

TEST(ShownText, NulRunsEndALineAndVeryLongLinesAreCut) {
  const std::string longest(kLongestShownLine, 'x');
  const struct {
    const char* what;
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"lines as they are", "a\r\nb\nc\r\r\nd\re\r", "a\r\nb\nc\r\r\nd\re\r"},
      {"a power cut between lines", "a\r\n\0\0\0\0b\r\nc"s, "a\r\nb\r\nc"},
      {"a power cut inside a line", "a\r\npar\0\0\0b\r\n"s, "a\r\npar\r\nb\r\n"},
      {"NULs up to a line end", "a\r\n\0\0\r\nb\r\n"s, "a\r\nb\r\n"},
      {"a line cut short by NULs, then its end", "par\0\0\r\nb"s, "par\r\nb"},
      {"only NULs", "\0\0\0"s, ""},
      {"a line of the longest length", longest + "\r\nb", longest + "\r\nb"},
      {"a longer line", longest + "yyyy\r\nb\r\n", longest + "\r\nb\r\n"},
      {"a longer line ending in a lone CR", longest + "y\r", longest + "\r"},
      {"a longer line cut by NULs", longest + "yy\0\0b"s, longest + "\r\nb"},
      {"a cut inside a character", longest.substr(1) + "\xC3\xA4", longest.substr(1)},
      {"a cut inside a longer character", longest.substr(2) + "\xE2\x82\xAC", longest.substr(2)},
      {"a cut after a character", longest.substr(2) + "\xC3\xA4\xE2\x82\xAC",
       longest.substr(2) + "\xC3\xA4"},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, c.bytes.size() + 1}) {
      EXPECT_EQ(Shown(c.bytes, piece), c.shown) << c.what << ", in pieces of " << piece;
    }
  }
}

}  // namespace
