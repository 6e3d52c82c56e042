/*
 * Generates small random INI texts and reads each in two ways, through TIniFile from disk and
 * through LookupIniValue from memory, expecting the same answer to a fixed set of queries.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/common/IniText.h"

namespace {

using namespace std::string_literals;

// Pieces that the lexical rules treat specially, so that random files hit their corners.
const std::vector<std::string> kPieces = {"[",   "]",  "=",   " ",  "\t", "\r\n", "\n",   "\r",
                                          ";",   "\"", "'",   "IP", "ip", "PING", "ping", "[PING]",
                                          "IP=", "x",  "\0"s, "\v", "[]", "#",    "\"\"", "=x"};

struct Query {
  std::string section;
  std::string key;
};
// Besides the plain lookup, these ask with empty names, with names that need trimming and case
// folding, and for the key that an unclosed header forms.
const std::vector<Query> kQueries = {{"PING", "IP"},     {"", "IP"},        {"PING", ""},
                                     {" ping ", "ip\t"}, {"PING", "[PING"}, {"", ""}};

// Joins 0 to 24 pieces, so an empty file can occur. Changing kPieces or the order of the draws
// changes every file that follows from the seed.
std::string RandomFile(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> count(0, 24);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string file;
  for (std::size_t n = count(random); n > 0; --n) file += kPieces[piece(random)];
  return file;
}

TEST(IniTextAgreement, LookupMatchesTheProfileFunctionsOnGeneratedFiles) {
  TempFolder folder;
  std::mt19937 random(20261220);  // fixed, so that a disagreement can be replayed
  for (int i = 0; i < 400; ++i) {
    const std::string contents = RandomFile(random);
    TIniFile ini(folder.Write("case" + std::to_string(i) + ".ini", contents));
    for (const Query& query : kQueries) {
      // An empty optional means that the default applies. It goes through IniDefaultValue because
      // ReadString treats its default by rules too.
      auto ours = platform::LookupIniValue(contents, query.section, query.key);
      EXPECT_EQ(ini.ReadString(query.section, query.key, "(default)"),
                ours ? *ours : platform::IniDefaultValue("(default)"))
          << "file " << ::testing::PrintToString(contents) << " section '" << query.section
          << "' key '" << query.key << "'";
    }
  }
}

}  // namespace
