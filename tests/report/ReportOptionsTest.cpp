// The command line: what each option sets, and a message that says what to do for each mistake.
#include <gtest/gtest.h>

#include "report/ReportOptions.h"

namespace {

using namespace report;

// One argument list mixes both spellings of a value, "--since X" and "--until=X", so a change to
// either form of parsing shows up here.
TEST(ReportOptions, OptionsSetWhatTheyName) {
  ReportOptions o;
  std::string error;
  // ASSERT stops the test when parsing fails, since the fields checked below would mean nothing
  // then; the parser's own message is printed.
  ASSERT_TRUE(ParseOptions(
      {"--since", "2026-01-05", "--until=2026-02-28", "--locale", "de_DE.UTF-8", "--csv", "outages",
       "--order=time", "--svg", "t.svg", "--html=p.html", "a.log", "--", "--b.log"},
      o, error))
      << error;
  EXPECT_EQ(o.period.first, DayFromDate(2026, 1, 5));
  EXPECT_EQ(o.period.last, DayFromDate(2026, 2, 28));
  EXPECT_EQ(o.locale, "de_DE.UTF-8");
  EXPECT_EQ(o.csv, CsvKind::Outages);
  EXPECT_TRUE(o.outagesInTimeOrder);
  EXPECT_EQ(o.svg, "t.svg");
  EXPECT_EQ(o.html, "p.html");
  // The bare "--" ends the options and is not kept as a file, so "--b.log" after it is a file
  // name, in the order given.
  EXPECT_EQ(o.files, (std::vector<std::string>{"a.log", "--b.log"}));
}

// Every option is listed in the help, once.
TEST(ReportOptions, TheHelpListsEveryOption) {
  std::string help = UsageText("quelt-report");
  // The leading spaces and the padding between columns are part of each searched text, so
  // realigning the help breaks this test.
  for (const char* line : {"  --log FILE       read FILE", "  --csv outages    print CSV",
                           "  --html FILE      also write the whole report as one web page",
                           "  --version        print the version"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
}

TEST(ReportOptions, MistakesAreRefusedWithAMessage) {
  const struct {
    std::vector<std::string> args;
    // A part of the message is enough, because the check searches for it within the whole error.
    const char* says;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--since"}, "--since needs a value"},
      {{"--html"}, "--html needs a value"},
      {{"--help=all"}, "unknown option '--help=all'"},
      {{"--since", "2026-02-30"}, "is no date; write it as YYYY-MM-DD"},
      {{"--until", "5.1.2026"}, "is no date"},
      {{"--since", "2026-01-06", "--until", "2026-01-05"}, "is after --until"},
      {{"--csv", "weeks"}, "--csv takes 'days'"},
      {{"--order", "shortest"}, "--order takes 'longest'"},
      {{"--log", "a.log", "b.log"}, "not both"},
  };
  // Options and error are new for each case, so nothing set by one mistake reaches the next.
  for (const auto& c : cases) {
    ReportOptions o;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, o, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
