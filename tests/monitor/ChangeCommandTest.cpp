// The change command with real programs of the platform's own kind in a folder of the test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>

#include "tests/monitor/ChangeLog.h"
#include "tests/monitor/ChangeScripts.h"

using monitor::ChangeCommand;
using monitor::ChangeCommandLimits;
using platform::EventLevel;
using namespace std::chrono_literals;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and an
// empty log.
class ChangeCommandTest : public ::testing::Test {
 protected:
  std::string Folder() const { return folder_.PathOf(""); }
  std::string File(const std::string& name) const { return folder_.PathOf(name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

  TempFolder folder_;
  // The sink handed to a command points at this log, so a command must end before the fixture
  // does. Commands that are locals of the test body do.
  ChangeLog log_;
};

// The program writes down its environment and folder, and the test reads that record back. The
// command is destroyed before the record is checked, so an entry made while it ends would show up
// in the log as well.
TEST_F(ChangeCommandTest, ProgramGetsTheChangeInItsVariablesAndRunsInTheWorkingFolder) {
  WriteScript(Folder(), "record", Script::Record);
  SetVariable("QP_CHANGE_MARK", "kept");
  SetVariable("QUELT_STATE", "left over");  // the service's own environment never wins
  {
    // A relative program is taken from the working folder.
    ChangeCommand command("record" + ScriptExtension(), Folder(), log_.Sink());
    command.Announce(Notice("192.0.2.10"));
    // The script fills recorded.tmp and renames it as its last step, so once "recorded" exists it
    // is complete.
    ASSERT_TRUE(Eventually([&] { return Exists("recorded"); }));
  }
  SCOPED_TRACE(ReadAll(File("recorded")));
  std::map<std::string, std::string> recorded;
  std::size_t ours = 0;
  for (const std::string& line : LinesOf(File("recorded"))) {
    auto equals = line.find('=');
    ASSERT_NE(equals, std::string::npos) << line;
    recorded[line.substr(0, equals)] = line.substr(equals + 1);
    // Counted per line because the map would hide a duplicate: a second QUELT_STATE passed on from
    // the service's environment would make 6 here but still one key.
    ours += line.starts_with("QUELT_");
  }
  EXPECT_EQ(ours, 5u);
  EXPECT_EQ(recorded["QUELT_STATE"], "down");
  EXPECT_EQ(recorded["QUELT_HOST"], "192.0.2.10");
  EXPECT_EQ(recorded["QUELT_SINCE"], "2026-12-20T16:11:37+01:00");
  EXPECT_EQ(recorded["QUELT_PREVIOUS_SECONDS"], "42");
  EXPECT_EQ(recorded["QUELT_OUTCOME"], "Timeout occurred before a response was received");
  EXPECT_EQ(recorded["mark"], "kept");
  // The folder's path is expected to end in a separator, which parent_path takes off: "/t/x/"
  // becomes "/t/x", the form in which the script reports its folder.
  EXPECT_EQ(std::filesystem::path(recorded["folder"]).lexically_normal(),
            std::filesystem::path(Folder()).parent_path().lexically_normal());
  EXPECT_EQ(log_.Texts(), std::vector<std::string>{});
}

// Two changes are announced to a program that does not end by itself. Each run is killed after 3 s
// and gives its own error entry, the second one starting after the first is gone.
TEST_F(ChangeCommandTest, RunPastItsLimitIsKilledWhileAnnounceReturnsAtOnce) {
  std::string program = WriteScript(Folder(), "loop", Script::Loop);
  // Long enough for the check below while the first one still runs, even under Wine under load.
  ChangeCommand command(program, Folder(), log_.Sink(), ChangeCommandLimits{3s, 3s});
  command.Announce(Notice("first"));
  ASSERT_TRUE(Eventually([&] { return Exists("started"); }));
  // The first still runs (nothing logged yet), and the next change is queued without waiting.
  command.Announce(Notice("second"));
  EXPECT_EQ(log_.Texts(), std::vector<std::string>{});

  // Two runs of 3 s each take about 6 s, well within the minute that WaitFor allows.
  auto entries = log_.WaitFor(2);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].level, EventLevel::Error);
  EXPECT_EQ(entries[0].text, "The change command \"" + program +
                                 "\" for the change to down of first at 2026-12-20T16:11:37+01:00 "
                                 "ran longer than 3 s and was killed");
  EXPECT_NE(entries[1].text.find("of second at"), std::string::npos) << entries[1].text;
  EXPECT_NE(entries[1].text.find("ran longer than 3 s and was killed"), std::string::npos);
}

// Each failure that ends a run is one error entry naming the program; a clean end is none.
TEST_F(ChangeCommandTest, FailedRunGivesOneEntryNamingTheProgram) {
  // With write false no script is made, so the path names a program that does not exist. The text
  // in says follows directly on the program's path and is compared as a beginning, since the
  // reason for a failed start comes from the system and differs by platform.
  struct Case {
    const char* name;
    bool write;
    Script script;
    std::string says;
  } cases[] = {
      {"absent", false, Script::Exit3,
       "\" for the change to down of h at 2026-12-20T16:11:37+01:00 could not be started: "},
      {"exit3", true, Script::Exit3,
       "\" for the change to down of h at 2026-12-20T16:11:37+01:00 ended with exit status 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string program = c.write ? WriteScript(Folder(), c.name, c.script)
                                  : File(std::string(c.name) + ScriptExtension());
    // A log for each case, as the fixture's would still hold the entry of the case before.
    ChangeLog log;
    auto entries = EntriesOfOneRun(log, program, Folder());
    ASSERT_EQ(entries.size(), 1u) << testing::PrintToString(log.Texts());
    EXPECT_EQ(entries[0].level, EventLevel::Error);
    EXPECT_TRUE(entries[0].text.starts_with("The change command \"" + program + c.says))
        << entries[0].text;
  }
}

TEST_F(ChangeCommandTest, OutputLinesReachTheLogOneEntryEach) {
  std::string program = WriteScript(Folder(), "talk", Script::Talk);
  {
    ChangeCommand command(program, Folder(), log_.Sink());
    command.Announce(Notice("h", "up"));
    // Waits for all lines before the block ends the command, so that stopping it cannot cut the
    // run short.
    log_.WaitFor(TalkLines().size());
  }
  std::vector<std::string> expected;
  for (const std::string& line : TalkLines()) {
    expected.push_back("The change command \"" + program +
                       "\" for the change to up of h at 2026-12-20T16:11:37+01:00 wrote: " + line);
  }
  std::vector<std::string> texts;
  for (const auto& entry : log_.Entries()) {
    EXPECT_EQ(entry.level, EventLevel::Information);
    texts.push_back(entry.text);
  }
  // Compares order as well as content: lines from both streams, and a last line without a line
  // end, must each arrive as one entry in the order written.
  EXPECT_EQ(texts, expected);
}

TEST_F(ChangeCommandTest, OutputPastTheLineLimitIsNotReadAndSaidSoInOneEntry) {
  std::string program = WriteScript(Folder(), "chatty", Script::Chatty);
  EntriesOfOneRun(log_, program, Folder(), ChangeCommand::kOutputLineLimit + 1);
  auto texts = log_.Texts();
  ASSERT_EQ(texts.size(), ChangeCommand::kOutputLineLimit + 1);
  const std::string named = "The change command \"" + program +
                            "\" for the change to down of h at 2026-12-20T16:11:37+01:00";
  EXPECT_EQ(texts[0], named + " wrote: 1");
  EXPECT_EQ(texts[99], named + " wrote: 100");
  EXPECT_EQ(texts[100], named + " wrote more than 100 lines; the rest is not read");
}

TEST_F(ChangeCommandTest, ProgramThatWritesWithoutEndIsKilledAtItsLimit) {
  std::string program = WriteScript(Folder(), "flood", Script::Flood);
  EntriesOfOneRun(log_, program, Folder(), ChangeCommand::kOutputLineLimit + 2,
                  ChangeCommandLimits{1s, 3s});
  auto texts = log_.Texts();
  ASSERT_EQ(texts.size(), ChangeCommand::kOutputLineLimit + 2)
      << "the last entry: " << (texts.empty() ? "none" : texts.back());
  EXPECT_TRUE(texts[100].ends_with(" wrote more than 100 lines; the rest is not read"))
      << texts[100];
  // Linux: the next write fails with SIGPIPE; a Windows program may go on to its limit.
  EXPECT_TRUE(texts[101].ends_with(" ran longer than 1 s and was killed") ||
              texts[101].ends_with(" was ended by signal 13 (Broken pipe)"))
      << texts[101];
}

// The gate holds h1 while 19 more changes arrive. With room for 16 the oldest waiting ones, h2 to
// h4, are dropped with a warning each, and h5 to h20 run after h1.
TEST_F(ChangeCommandTest, ChangesRunOneAtATimeInOrderAndTheLast16AreKept) {
  std::string program = WriteScript(Folder(), "gated", Script::Gated);
  ChangeCommand command(program, Folder(), log_.Sink());
  command.Announce(Notice("h1"));
  // h1 must have left the queue before the others come; if it still waited, it would take one of
  // the 16 places and the dropped ones would differ.
  ASSERT_TRUE(Eventually([&] { return LinesOf(File("order")).size() == 1; }));
  for (int i = 2; i <= 20; ++i) command.Announce(Notice("h" + std::to_string(i)));
  // Only the first has started: the others wait for it.
  EXPECT_EQ(LinesOf(File("order")).size(), 1u);

  auto entries = log_.WaitFor(3);
  ASSERT_EQ(entries.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].level, EventLevel::Warning);
    // Entry 0 belongs to h2, hence i + 2: the changes are dropped from the oldest on.
    EXPECT_EQ(entries[i].text,
              "The change command \"" + program + "\" was not run for the change to down of h" +
                  std::to_string(i + 2) +
                  " at 2026-12-20T16:11:37+01:00: more than 16 changes were waiting");
  }
  // The gate stays in place, so h1 goes on and each later run passes it at once.
  std::ofstream(File("gate")).put('\n');
  // 17 runs finish: h1 and the 16 that were kept.
  ASSERT_TRUE(Eventually([&] { return LinesOf(File("finished")).size() == 17; }));
  std::vector<std::string> expected = {"h1"};
  for (int i = 5; i <= 20; ++i) expected.push_back("h" + std::to_string(i));
  EXPECT_EQ(LinesOf(File("order")), expected);
  EXPECT_EQ(LinesOf(File("finished")), expected);
  EXPECT_EQ(log_.Entries().size(), 3u);
}

TEST_F(ChangeCommandTest, StopLetsTheRunningOneFinishWithinItsGraceAndDropsTheWaiting) {
  std::string program = WriteScript(Folder(), "gated", Script::Gated);
  // Held by pointer so that the test can choose when the destructor, which is the stop, runs.
  auto command = std::make_unique<ChangeCommand>(program, Folder(), log_.Sink(),
                                                 ChangeCommandLimits{30s, 30s});
  command->Announce(Notice("h1"));
  command->Announce(Notice("h2"));
  // Without this wait the stop could find h1 still queued and drop it together with h2.
  ASSERT_TRUE(Eventually([&] { return LinesOf(File("order")).size() == 1; }));
  // The destructor waits for h1, and h1 waits for the gate that this thread writes below, so
  // destroying the command here would block until the grace of 30 s ran out.
  std::thread stop([&] { command.reset(); });
  // The stop has begun once it has said what it drops; the running one then gets its gate.
  auto entries = log_.WaitFor(1);
  std::ofstream(File("gate")).put('\n');
  // Joined before the first ASSERT, because a failed one returns from the test and destroying a
  // joinable thread ends the process.
  stop.join();
  ASSERT_EQ(entries.size(), 1u) << testing::PrintToString(log_.Texts());
  EXPECT_EQ(entries[0].text, "The change command \"" + program +
                                 "\" was not run for 1 waiting change: the service stopped");
  EXPECT_EQ(LinesOf(File("finished")), std::vector<std::string>{"h1"});
  EXPECT_EQ(log_.Entries().size(), 1u);
}

// The service's stop begins the grace and then waits for its last tick: the grace is not added
// to that wait, and a change of that tick is not run.
TEST_F(ChangeCommandTest, GraceCountsFromStopAndLaterChangesAreNotRun) {
  std::string program = WriteScript(Folder(), "gated", Script::Gated);
  auto command =
      std::make_unique<ChangeCommand>(program, Folder(), log_.Sink(), ChangeCommandLimits{30s, 2s});
  command->Announce(Notice("h1"));
  ASSERT_TRUE(Eventually([&] { return LinesOf(File("order")).size() == 1; }));
  command->Stop();
  command->Announce(Notice("h2"));
  std::this_thread::sleep_for(2500ms);  // the last tick's wait, longer than the grace
  auto ended = std::chrono::steady_clock::now();
  command.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - ended, 1500ms);
  const std::string named = "The change command \"" + program + "\" ";
  EXPECT_EQ(log_.Texts(),
            (std::vector<std::string>{
                named + "was not run for the change to down of h2 at 2026-12-20T16:11:37+01:00: "
                        "the service stopped",
                named + "for the change to down of h1 at 2026-12-20T16:11:37+01:00 was still "
                        "running when the service stopped and was killed"}));
}

TEST_F(ChangeCommandTest, StopKillsARunPastItsGrace) {
  std::string program = WriteScript(Folder(), "loop", Script::Loop);
  {
    // The run limit of 30 s is far off, so the kill must come from the grace of 200 ms.
    ChangeCommand command(program, Folder(), log_.Sink(), ChangeCommandLimits{30s, 200ms});
    command.Announce(Notice("h"));
    ASSERT_TRUE(Eventually([&] { return Exists("started"); }));
  }
  // Needs no wait: the destructor has returned, and the entry for the kill is logged by then.
  auto entries = log_.Entries();
  ASSERT_EQ(entries.size(), 1u) << testing::PrintToString(log_.Texts());
  EXPECT_EQ(entries[0].level, EventLevel::Warning);
  EXPECT_EQ(entries[0].text, "The change command \"" + program +
                                 "\" for the change to down of h at 2026-12-20T16:11:37+01:00 "
                                 "was still running when the service stopped and was killed");
}

}  // namespace
