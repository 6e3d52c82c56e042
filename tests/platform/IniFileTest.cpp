/*
 * Checks how TIniFile reads INI text, from the lexical rules to the treatment of the file itself.
 * Tables of LexicalCase rows feed one parameterized test, which writes a row's contents to a
 * temporary file, looks up one key and compares the exact string. The plain tests that follow
 * cover what such a row cannot express: integers, paths with no readable file, the file left
 * untouched on disk, the size limit, edits between two readers and the presence of a section.
 * Files are written before the reader is built on their path, since a reader answers for the state
 * it found.
 */
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

using namespace std::string_literals;

// Differs from the addresses written into the files, so getting it back shows that the default was
// taken and nothing was read.
const std::string kDefaultHost = "127.0.0.1";

// Digits in a repeating pattern, so that a cut at the wrong place shows.
std::string Pattern(std::size_t length) {
  // Position i holds the digit i % 10. Pattern(2047) therefore ends in '6' and is a prefix of
  // Pattern(3000), which is what a correct cut has to leave.
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}

// One lookup and its result. The contents are a std::string, not a C string, so that rows with NUL
// bytes keep their full length. The name becomes part of the test's name, so it must be unique
// within its table and hold only letters, digits and underscores.
struct LexicalCase {
  const char* name;
  std::string contents;
  std::string section;
  std::string key;
  std::string def;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter. Printing the
// name alone keeps contents of 3000 characters and control bytes out of the output.
void PrintTo(const LexicalCase& c, std::ostream* out) { *out << c.name; }

// Replaces GoogleTest's running index, so that a single row can be picked with a filter and still
// means the same after rows are inserted.
std::string CaseName(const ::testing::TestParamInfo<LexicalCase>& info) { return info.param.name; }

// The same table runs against our reader on Linux and against the profile functions under Wine;
// the expected values are what GetPrivateProfileStringA gives.
class IniLexicalRules : public ::testing::TestWithParam<LexicalCase> {};

// The folder is declared before the reader and so outlives it. A row can tell an empty value from
// a missing key only when its default is not empty.
TEST_P(IniLexicalRules, ReadAsTheProfileFunctionsDo) {
  const LexicalCase& c = GetParam();
  TempFolder folder;
  TIniFile ini(folder.Write("QUELT.ini", c.contents));
  EXPECT_EQ(ini.ReadString(c.section, c.key, c.def), c.expected);
}

// The first key follows the header directly and the second follows another key, both with CR LF
// ends.
const std::string kSpecimen = "[PING]\r\nIP=192.0.2.10\r\nINTERVAL=30\r\n";

// A present key with nothing after the equals sign gives an empty string, not the default. Results
// stop at 2047 characters, and the order of steps matters: 2046 digits in quotes are 2048
// characters, so cutting first would lose the closing quote and leave the opening one in the
// value. Defaults pass through rules of their own: they are cut at the same length and lose
// trailing spaces, but keep leading spaces and a trailing tab, so " d  " gives " d".
INSTANTIATE_TEST_SUITE_P(
    TextRead, IniLexicalRules,
    ::testing::Values(
        LexicalCase{"CrLfFile", kSpecimen, "PING", "IP", kDefaultHost, "192.0.2.10"},
        LexicalCase{"SecondKey", kSpecimen, "PING", "INTERVAL", "", "30"},
        LexicalCase{"LfFile", "[PING]\nIP=192.0.2.10\n", "PING", "IP", kDefaultHost, "192.0.2.10"},
        LexicalCase{"HostName", "[PING]\nIP=answering.test\n", "PING", "IP", kDefaultHost,
                    "answering.test"},
        LexicalCase{"EmptyFile", "", "PING", "IP", kDefaultHost, kDefaultHost},
        LexicalCase{"MissingSection", "[OTHER]\nIP=x\n", "PING", "IP", kDefaultHost, kDefaultHost},
        LexicalCase{"MissingKey", "[PING]\nINTERVAL=30\n", "PING", "IP", kDefaultHost,
                    kDefaultHost},
        LexicalCase{"EmptyValue", "[PING]\nIP=\n", "PING", "IP", kDefaultHost, ""},
        LexicalCase{"BlankValue", "[PING]\nIP=   \n", "PING", "IP", kDefaultHost, ""},
        LexicalCase{"LongValueCut", "[PING]\nIP=" + Pattern(3000) + "\n", "PING", "IP",
                    kDefaultHost, Pattern(2047)},
        LexicalCase{"ValueOf2047Whole", "[PING]\nIP=" + Pattern(2047) + "\n", "PING", "IP",
                    kDefaultHost, Pattern(2047)},
        LexicalCase{"QuotesGoBeforeTheCut", "[PING]\nIP=\"" + Pattern(2046) + "\"\n", "PING", "IP",
                    kDefaultHost, Pattern(2046)},
        LexicalCase{"LongDefaultCut", "", "PING", "IP", Pattern(3000), Pattern(2047)},
        LexicalCase{"DefaultLosesTrailingSpaces", "", "PING", "IP", " d  ", " d"},
        LexicalCase{"DefaultKeepsTrailingTab", "", "PING", "IP", "d\t", "d\t"}),
    CaseName);

// Only ASCII letters match in any case; \xC9 and \xE9 stay different. The search commits to the
// first match: a second [PING] is not consulted when the first lacks the key, and a bare "IP" line
// ends the search with the default although IP=x follows. The empty section name means the lines
// before any header, which is why a later "[]" is not found by it. A line without a closing
// bracket is an ordinary line, so "[PING=x" holds the key "[PING".
INSTANTIATE_TEST_SUITE_P(
    Names, IniLexicalRules,
    ::testing::Values(
        LexicalCase{"CaseIgnored", "[ping]\nip=x\n", "PING", "IP", "d", "x"},
        LexicalCase{"HighBytesMatchExactly", "[P\xC9NG]\n\xE9=x\n", "P\xC9NG", "\xE9", "d", "x"},
        LexicalCase{"CaseOfHighBytesCounts", "[P\xC9NG]\nIP=x\n", "P\xE9NG", "IP", "d", "d"},
        LexicalCase{"BlanksDropped", "  [ PING ]  \n  IP  =  x y  \n", "PING", "IP", "d", "x y"},
        LexicalCase{"TabsDropped", "\t[\tPING\t]\t\n\tIP\t=\tx\ty\t\n", "PING", "IP", "d", "x\ty"},
        LexicalCase{"AskedNamesTrimmed", "[PING]\nIP=x\n", " PING\t", "\tIP ", "d", "x"},
        LexicalCase{"InnerBlankKept", "[P ING]\nI P=x\n", "P ING", "I P", "d", "x"},
        LexicalCase{"EmptyKeyName", "[PING]\n=v\n", "PING", "", "d", "v"},
        LexicalCase{"KeyBeforeAnySection", "IP=x\n[PING]\n", "", "IP", "d", "x"},
        LexicalCase{"KeyBeforeAnySectionNotInPing", "IP=x\n[PING]\n", "PING", "IP", "d", "d"},
        LexicalCase{"EmptyHeaderComesAfterTheImplicitSection", "[]\nIP=x\n", "", "IP", "d", "d"},
        LexicalCase{"FirstSectionOnly", "[PING]\nA=1\n[PING]\nIP=x\n", "PING", "IP", "d", "d"},
        LexicalCase{"FirstSectionWinsAnyCase", "[PING]\nIP=1\n[ping]\nIP=2\n", "PING", "IP", "d",
                    "1"},
        LexicalCase{"FirstKeyWins", "[PING]\nip=1\nIP=2\n", "PING", "IP", "d", "1"},
        LexicalCase{"KeyWithoutEqualsGivesDefault", "[PING]\nIP\nIP=x\n", "PING", "IP", "d", "d"},
        LexicalCase{"UnclosedHeaderIsAKey", "[PING=x\n", "", "[PING", "d", "x"},
        LexicalCase{"UnclosedHeaderOpensNothing", "[PING\nIP=x\n", "PING", "IP", "d", "d"},
        LexicalCase{"TextAfterHeaderIgnored", "[PING]junk\nIP=x\n", "PING", "IP", "d", "x"},
        LexicalCase{"HeaderEndsAtLastBracket", "[PI]NG]\nIP=x\n", "PI]NG", "IP", "d", "x"},
        LexicalCase{"EqualsInHeader", "[A=B]\nIP=x\n", "A=B", "IP", "d", "x"}),
    CaseName);

// A semicolon matters only as the first character after blanks; later in a line it belongs to the
// value. Even a comment line is found when its own text, ";IP", is asked for. Values are split at
// the first equals sign, so "IP = = x" gives "= x". CR, LF and mixtures of them end lines.
// Trailing \v and \f are trimmed like blanks, while \x01 at the front of a value stays.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniLexicalRules,
    ::testing::Values(
        LexicalCase{"CommentLineSkipped", "[PING]\n;IP=x\nIP=y\n", "PING", "IP", "d", "y"},
        LexicalCase{"IndentedCommentSkipped", "[PING]\n  ;IP=x\n", "PING", "IP", "d", "d"},
        LexicalCase{"CommentIsAKeyOfItsOwnText", "[PING]\n;IP=x\n", "PING", ";IP", "d", "x"},
        LexicalCase{"CommentedHeaderOpensNothing", "[X]\n;[PING]\nIP=x\n", "PING", "IP", "d", "d"},
        LexicalCase{"NoInlineComment", "[PING]\nIP=x ;c\n", "PING", "IP", "d", "x ;c"},
        LexicalCase{"FirstEqualsSplits", "[PING]\nIP = = x\n", "PING", "IP", "d", "= x"},
        LexicalCase{"CrAloneEndsALine", "[PING]\rIP=x\r", "PING", "IP", "d", "x"},
        LexicalCase{"NoFinalLineEnd", "[PING]\nIP=x", "PING", "IP", "d", "x"},
        LexicalCase{"BlankLines", "\n[PING]\r\n\r\n  \t\nIP=x\r\r\n", "PING", "IP", "d", "x"},
        LexicalCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[PING]\nIP=x\n", "PING", "IP", "d", "x"},
        LexicalCase{"OtherControlsKept", "[PING]\nIP=\x01x\v\f\n", "PING", "IP", "d", "\x01x"},
        LexicalCase{"HighBytesKept", "[PING]\nIP=\xE9\xA0\xFF\n", "PING", "IP", "d",
                    "\xE9\xA0\xFF"}),
    CaseName);

// Outer blanks are trimmed first, then one matching pair of quotes goes, and nothing is trimmed
// afterwards: that is how " x " keeps its blanks. Four single quotes leave two. A single quote
// character is no pair and stays, as do quotes of different kinds.
INSTANTIATE_TEST_SUITE_P(
    Quotes, IniLexicalRules,
    ::testing::Values(
        LexicalCase{"Double", "[PING]\nIP=\"x y\"\n", "PING", "IP", "d", "x y"},
        LexicalCase{"Single", "[PING]\nIP='x y'\n", "PING", "IP", "d", "x y"},
        LexicalCase{"InnerBlanksKept", "[PING]\nIP=\" x \"\n", "PING", "IP", "d", " x "},
        LexicalCase{"OuterBlanksDropped", "[PING]\nIP= \"x\" \n", "PING", "IP", "d", "x"},
        LexicalCase{"OnePairOnly", "[PING]\nIP=''''\n", "PING", "IP", "d", "''"},
        LexicalCase{"EmptyPair", "[PING]\nIP=\"\"\n", "PING", "IP", "d", ""},
        LexicalCase{"Mismatched", "[PING]\nIP=\"x'\n", "PING", "IP", "d", "\"x'"},
        LexicalCase{"Lone", "[PING]\nIP=\"\n", "PING", "IP", "d", "\""}),
    CaseName);

// A NUL byte ends a name or a value where the profile functions see it, not the line.
INSTANTIATE_TEST_SUITE_P(
    NulBytes, IniLexicalRules,
    ::testing::Values(
        LexicalCase{"EndsValue", "[PING]\nIP=a\0b\nX=1\n"s, "PING", "IP", "d", "a"},
        LexicalCase{"NextLineStillRead", "[PING]\nIP=a\0b\nX=1\n"s, "PING", "X", "d", "1"},
        LexicalCase{"BeforeClosingQuote", "[PING]\nIP=\"a\0b\"\n"s, "PING", "IP", "d", "\"a"},
        LexicalCase{"AfterBlank", "[PING]\nIP=a \0b\n"s, "PING", "IP", "d", "a "},
        LexicalCase{"EndsKeyName", "[PING]\nI\0P=x\n"s, "PING", "I", "d", "x"},
        LexicalCase{"EndsSectionName", "[PI\0NG]\nIP=x\n"s, "PI", "IP", "d", "x"}),
    CaseName);

// The folder exists under its name, so a check for existence alone would not catch it. Neither
// path may throw: an exception would fail the test before the defaults are compared.
TEST(IniFile, MissingOrUnreadableFileGivesDefaults) {
  TempFolder folder;
  std::filesystem::create_directory(folder.PathOf("folder.ini"));
  for (const std::string& path : {folder.PathOf("missing.ini"), folder.PathOf("folder.ini")}) {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("PING", "IP", kDefaultHost), kDefaultHost) << path;
    EXPECT_EQ(ini.ReadInteger("PING", "INTERVAL", 10), 10) << path;
  }
}

// The text rules run first and the number rules get their result, so quotes decide which blanks
// the number sees. The default 10 is none of the numbers in the file, so a 10 means that the text
// was refused or the key was missing.
TEST(IniFile, IntegerReadAppliesTheNumberRulesToTheText) {
  TempFolder folder;
  TIniFile ini(folder.Write("QUELT.ini",
                            "[PING]\nHEX=0x1E\nUNIT=30s\nQUOTED=\"   30\"\nTRAILING=\"30 \"\n"
                            "EMPTY=\nLARGE=4294968\nALLF=$FFFFFFFF\n"));
  EXPECT_EQ(ini.ReadInteger("PING", "HEX", 10), 30);
  EXPECT_EQ(ini.ReadInteger("PING", "UNIT", 10), 10);
  EXPECT_EQ(ini.ReadInteger("PING", "QUOTED", 10), 30);  // the quotes let the leading blanks in
  EXPECT_EQ(ini.ReadInteger("PING", "TRAILING", 10), 10);
  EXPECT_EQ(ini.ReadInteger("PING", "EMPTY", 10), 10);
  EXPECT_EQ(ini.ReadInteger("PING", "LARGE", 10), 4294968);
  // Eight hex digits fill all 32 bits, and the pattern is taken as a signed number.
  EXPECT_EQ(ini.ReadInteger("PING", "ALLF", 10), -1);
  EXPECT_EQ(ini.ReadInteger("PING", "MISSING", 10), 10);
}

// Both halves end the reader's life before looking at the disk, so a write on destruction would
// show as well as one during a read.
TEST(IniFile, NeverCreatesOrWritesTheFile) {
  TempFolder folder;
  const std::string missing = folder.PathOf("QUELT.ini");
  { TIniFile(missing).ReadString("PING", "IP", kDefaultHost); }
  EXPECT_FALSE(std::filesystem::exists(missing));

  // The blanks around the value would vanish if the file were rewritten in a tidied form.
  const std::string contents = "[PING]\r\nIP = 192.0.2.10 \r\n";
  const std::string present = folder.Write("present.ini", contents);
  auto written = std::filesystem::last_write_time(present);
  {
    TIniFile ini(present);
    ini.ReadString("PING", "IP", kDefaultHost);
    ini.ReadInteger("PING", "INTERVAL", 10);
  }
  EXPECT_EQ(ReadAll(present), contents);
  // Catches a rewrite with identical bytes, which the comparison of contents cannot see.
  EXPECT_EQ(std::filesystem::last_write_time(present), written);
}

// A file larger than the limit, however it is made, is one that cannot be read.
TEST(IniFile, FileLargerThanTheLimitGivesDefaults) {
  // The settings stand at the very front, so a reader that took only the first part of an
  // oversized file would still find them. The defaults expected below require that such a file is
  // refused as a whole.
  const std::string head = "[PING]\r\nIP=192.0.2.10\r\nINTERVAL=30\r\n";
  const struct {
    const char* name;
    // 5 GiB does not fit in 32 bits; the shift in the table needs the 64-bit operand for the same
    // reason.
    std::int64_t size;
    bool read;
  } cases[] = {
      {"at the limit", TIniFile::kMaxFileSize, true},
      {"one byte more", TIniFile::kMaxFileSize + 1, false},
      {"a sparse file of 5 GiB", std::int64_t{5} << 30, false},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string contents = head;
    // The first two sizes are filled with real text. The last one skips this and keeps only the
    // head, to be stretched by resize_file.
    if (c.size <= TIniFile::kMaxFileSize + 1) {
      // Comment lines of 64 bytes up to the size: a file that merely is long.
      while (contents.size() + 64 <= static_cast<std::size_t>(c.size)) {
        // One semicolon, 61 letters and CR LF make the 64 bytes that the loop condition counts on.
        contents += ";" + std::string(61, 'x') + "\r\n";
      }
      // Fills the remaining 0 to 63 bytes with one unfinished comment line. The subtraction relies
      // on the size being no smaller than the head's 36 bytes, or it would wrap around.
      contents += std::string(static_cast<std::size_t>(c.size) - contents.size(), ';');
    }
    const std::string path = folder.Write("QUELT.ini", contents);
    // Changes nothing for the filled files; for the large one it extends the file with zero bytes
    // without writing them out.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(c.size));
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("PING", "IP", kDefaultHost), c.read ? "192.0.2.10" : kDefaultHost);
    EXPECT_EQ(ini.ReadInteger("PING", "INTERVAL", 10), c.read ? 30 : 10);
  }
}

// Each read builds its own TIniFile, so nothing may be kept between readers of the same path.
TEST(IniFile, NextReaderSeesAnEditedFile) {
  TempFolder folder;
  const std::string path = folder.Write("QUELT.ini", "[PING]\nIP=192.0.2.10\n");
  EXPECT_EQ(TIniFile(path).ReadString("PING", "IP", kDefaultHost), "192.0.2.10");
  folder.Write("QUELT.ini", "[PING]\nIP=192.0.2.99\n");
  EXPECT_EQ(TIniFile(path).ReadString("PING", "IP", kDefaultHost), "192.0.2.99");
}

}  // namespace

// A section counts from its header line, even with no key in it; names by the same rules as keys.
TEST(IniSectionExists, FindsAHeaderEvenOfAnEmptySection) {
  TempFolder folder;
  struct Case {
    const char* contents;
    // The name is matched without regard to case or to blanks inside the brackets. A key called
    // MONITOR and a commented header do not count as the section.
    bool expected;
  } cases[] = {
      {"[PING]\r\nIP=1.2.3.4\r\n[MONITOR]\r\n", true},
      {"[ monitor ]\nDOWNAFTER=2\n", true},
      {"[PING]\nMONITOR=1\n", false},
      {"; [MONITOR]\n[PING]\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    TIniFile reader(folder.Write("QUELT.ini", c.contents));
    EXPECT_EQ(reader.SectionExists("MONITOR"), c.expected) << c.contents;
  }
  // A file that does not exist has no sections; the question is answered with false, not with an
  // exception.
  TIniFile missing(folder.PathOf("none.ini"));
  EXPECT_FALSE(missing.SectionExists("MONITOR"));
}
