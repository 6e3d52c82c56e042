// Where the report's output goes: text or CSV that cannot be written is a failure with a word,
// a picture or a page is never written over a file the report reads, and the web page holds the
// whole report with nothing outside it.
#include <algorithm>
#include <filesystem>
#include <streambuf>

#include "tests/report/ReportFixture.h"

namespace {

// Output that takes a few bytes and then refuses, as a full disk or a reader that went away.
class RefusingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (taken_ >= 16 || traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
    ++taken_;
    return c;
  }

 private:
  int taken_ = 0;
};

TEST(ReportOutput, TextOrCsvThatCannotBeWrittenIsAFailureWithAWord) {
  for (std::vector<std::string> args : {std::vector<std::string>{},
                                        {"--csv", "days"},
                                        {"--csv", "outages"},
                                        {"--html", "page.html"}}) {
    ReportFolder folder;
    folder.Add("midnight.log");
    args.push_back(folder.PathOf("midnight.log"));
    if (args.size() > 1 && args[0] == "--html") args[1] = folder.PathOf(args[1]);
    report::ReportOptions options;
    std::string error;
    ASSERT_TRUE(report::ParseOptions(args, options, error)) << error;
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    EXPECT_EQ(report::RunReport(options, FixtureSettings(), report::LocalZone::Utc(),
                                folder.PathOf("QUELT_PingSrv.log"), "report", out, err),
              1);
    EXPECT_NE(err.str().find("report: cannot write the report: "), std::string::npos) << err.str();
    // The page is another output: it is still written.
    if (!options.html.empty()) {
      EXPECT_FALSE(ReadAll(options.html).empty());
    }
  }
}

// The picture and the page name the log, one of its siblings or a named file: by its own name,
// by another spelling of it, or through a second name of the same file.
TEST(ReportOutput, APictureOrPageOverAFileReadIsRefused) {
  const struct {
    const char* option;
    std::vector<std::string> read;  // "@name" in the folder
    std::string output;             // in the folder
  } cases[] = {
      {"--svg", {"@midnight.log"}, "midnight.log"},
      {"--html", {"@midnight.log"}, "./midnight.log"},
      {"--svg", {}, "QUELT_PingSrv_260105_110000.log"},
      {"--html", {"--log", "@QUELT_PingSrv.log"}, "QUELT_PingSrv.log"},
      {"--svg", {"@midnight.log"}, "second-name.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    ReportFolder folder;
    folder.Add("midnight.log");
    folder.Add("rotated");
    std::filesystem::create_hard_link(folder.PathOf("midnight.log"),
                                      folder.PathOf("second-name.log"));
    std::string before = ReadAll(folder.PathOf(c.output));
    std::vector<std::string> args = c.read;
    args.insert(args.begin(), {c.option, "@" + c.output});
    ReportRun run = folder.Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string(c.option) + " "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("names a file the report reads"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "nothing is reported before the refusal";
    EXPECT_EQ(ReadAll(folder.PathOf(c.output)), before);
  }
}

TEST(ReportOutput, AnOutputBesideTheFilesReadIsWritten) {
  ReportFolder folder;
  folder.Add("midnight.log");
  ReportRun run = folder.Run({"--svg", "@t.svg", "--html", "@t.html", "@midnight.log"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(ReadAll(folder.PathOf("t.svg")).empty());
  EXPECT_FALSE(ReadAll(folder.PathOf("t.html")).empty());
}

// A picture or page replaces what is at its name whole: an older file of its name, or a second
// name of another file, which keeps its bytes. Nothing else is left in the folder.
TEST(ReportOutput, AnOutputReplacesItsNameAndNeverWritesThroughIt) {
  for (const char* option : {"--svg", "--html"}) {
    SCOPED_TRACE(option);
    ReportFolder folder;
    folder.Add("midnight.log");
    folder.Write("older.html", "older\n");
    folder.Write("other.txt", "another's\n");
    std::filesystem::create_hard_link(folder.PathOf("other.txt"), folder.PathOf("linked.html"));
    for (const char* name : {"older.html", "linked.html"}) {
      ReportRun run = folder.Run({option, "@" + std::string(name), "@midnight.log"});
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(ReadAll(folder.PathOf(name)).find("Availability"), std::string::npos) << name;
    }
    EXPECT_EQ(ReadAll(folder.PathOf("other.txt")), "another's\n");
    EXPECT_EQ(std::filesystem::hard_link_count(folder.PathOf("other.txt")), 1u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.PathOf("")))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"linked.html", "midnight.log", "older.html", "other.txt"}));
  }
}

// One forged date: a tick decades later, or a stop until then. The picture and the page stay
// small, and each output says which days it did not list.
TEST(ReportOutput, AForgedDateCannotBlowUpTheOutputs) {
  const std::string tick2026 =
      "05.01.2026 10:00:00 Odesilam echo: 198.51.100.2\r\n"
      "05.01.2026 10:00:00 An Echo was received\r\n";
  auto tick = [](const std::string& year) {
    return "05.01." + year + " 10:00:10 Odesilam echo: 198.51.100.2\r\n05.01." + year +
           " 10:00:10 An Echo was received\r\n";
  };
  const struct {
    std::string log;
    const char* quiet;  // the line of the days not listed
  } cases[] = {
      {tick2026 + tick("2083"), "2026-01-06 to 2083-01-04: 20818 days without a tick, not "},
      {tick2026 + tick("2999"), "2026-01-06 to 2999-01-04: 355380 days without a tick, not "},
      {tick2026 + tick("9999"), "2026-01-06 to 9999-01-04: 2912077 days without a tick, not "},
      {tick2026 + "05.01.2026 10:00:01 Program exit\r\n05.01.9999 10:00:00 Program execute\r\n" +
           tick("9999"),
       "2026-01-06 to 9999-01-04: 2912077 days without a tick, not "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quiet);
    ReportFolder folder;
    folder.Write("forged.log", c.log);
    ReportRun run = folder.Run({"--svg", "@t.svg", "--html", "@t.html", "@forged.log"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string svg = ReadAll(folder.PathOf("t.svg")), page = ReadAll(folder.PathOf("t.html"));
    EXPECT_LT(svg.size(), 2000000u);
    EXPECT_LT(page.size(), 2000000u);
    EXPECT_LT(run.out.size(), 4000u);
    EXPECT_NE(run.out.find(std::string(c.quiet) + "listed\n"), std::string::npos) << run.out;
    EXPECT_NE(svg.find(std::string(c.quiet) + "drawn<"), std::string::npos);
    EXPECT_NE(page.find(std::string(c.quiet) + "listed<"), std::string::npos);
    // The CSV of the days lists any stop of ten years day by day; beyond, it is said aside.
    ReportRun csv = folder.Run({"--csv", "days", "@forged.log"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_LT(csv.out.size(), 4000u);
    EXPECT_NE(csv.err.find(std::string(c.quiet) + "listed in the CSV"), std::string::npos)
        << csv.err;
  }
}

// The page of a fixture with every outcome, a stop and an outage still going on, exactly as
// expected (the Windows build must write the same bytes), and with nothing it would fetch.
TEST(HtmlReport, OnePageHoldsTheWholeReportAndNothingOutside) {
  ReportFolder folder;
  folder.Add("page.log");
  ReportRun run =
      folder.Run({"--html", "@page.html", "--svg", "@page.svg", "--order=time", "@page.log"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string page = ReadAll(folder.PathOf("page.html"));
  EXPECT_EQ(page, Expected("page.html", page));
  std::filesystem::create_directories(QP_REPORT_WORK);
  std::ofstream(std::string(QP_REPORT_WORK) + "/page.html", std::ios::binary) << page;

  EXPECT_NE(page.find("<title>Availability of 198.51.100.2, 2026-01-05 00:00:00 to "
                      "2026-01-06 23:30:10</title>"),
            std::string::npos);
  std::string svg = ReadAll(folder.PathOf("page.svg"));
  EXPECT_NE(page.find(svg.substr(svg.find("<svg"))), std::string::npos) << "the picture inline";
  for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link", "<?xml"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  for (const char* part : {"<table id=\"days\">", "<table id=\"outages\">", "Current state"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
}

TEST(HtmlReport, TheHostIsTextWhateverTheLogSays) {
  ReportFolder folder;
  folder.Write("odd.log",
               "05.01.2026 10:00:00 Odesilam echo: <b>a&b\"</b>\r\n"
               "05.01.2026 10:00:00 An Echo was received\r\n"
               "05.01.2026 10:00:10 Odesilam echo: 192.0.2.7\r\n"
               "05.01.2026 10:00:10 An Echo was received\r\n");
  ReportRun run = folder.Run({"--html", "@odd.html", "@odd.log"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string page = ReadAll(folder.PathOf("odd.html"));
  EXPECT_NE(page.find("<title>Availability of &lt;b&gt;a&amp;b&quot;&lt;/b&gt;, 192.0.2.7, "),
            std::string::npos)
      << page.substr(0, 600);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
}

TEST(HtmlReport, ALogWithoutLinesInThePeriodStillGivesAPage) {
  ReportFolder folder;
  folder.Add("midnight.log");
  ReportRun run = folder.Run({"--since", "2027-01-01", "--html", "@none.html", "@midnight.log"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string page = ReadAll(folder.PathOf("none.html"));
  EXPECT_NE(page.find("<title>Availability report, no line of the log in the period</title>"),
            std::string::npos)
      << page.substr(0, 600);
  EXPECT_NE(page.find("</html>"), std::string::npos);
}

}  // namespace

// IPv6 hosts, one with its zone, name the page as the log writes them.
TEST(ReportOutput, ThePageNamesIPv6HostsAsWritten) {
  ReportFolder folder;
  folder.Add("ipv6.log");
  ReportRun run = folder.Run({"--html", "@t.html", "@ipv6.log"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string page = ReadAll(folder.PathOf("t.html"));
  EXPECT_NE(page.find("Availability of 2001:db8::10, fe80::1%eth0<"), std::string::npos) << page;
}
