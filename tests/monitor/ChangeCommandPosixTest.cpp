// What a program started on Linux gets of the service: nothing but its three standard streams,
// no blocked signal, no shell reading its path; and a kill ends what it started as well.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <map>

#include "tests/monitor/ChangeLog.h"
#include "tests/monitor/ChangeScripts.h"

using monitor::ChangeCommand;
using monitor::ChangeCommandLimits;
using namespace std::chrono_literals;

namespace {

std::map<std::string, std::string> Recorded(const std::string& path) {
  std::map<std::string, std::string> recorded;
  for (const std::string& line : LinesOf(path)) {
    auto equals = line.find('=');
    if (equals != std::string::npos) recorded[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return recorded;
}

TEST(ChangeCommandPosixTest, ProgramGetsNoDescriptorNoBlockedSignalAndAnEmptyInput) {
  TempFolder folder;
  // What systemd gives the service: for the service alone.
  const char* manager[] = {"NOTIFY_SOCKET",  "LISTEN_PID",   "LISTEN_FDS",
                           "LISTEN_FDNAMES", "WATCHDOG_PID", "WATCHDOG_USEC"};
  for (const char* name : manager) ::setenv(name, "1", 1);
  // The service's control signals are blocked on all its threads, and it holds sockets and
  // its log open without close-on-exec.
  int leaked = ::open("/dev/null", O_RDONLY);
  ASSERT_EQ(::dup2(leaked, 47), 47);
  sigset_t blocked, before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  std::string program = WriteScript(folder.PathOf(""), "record", Script::Record);
  ChangeLog log;
  {
    ChangeCommand command(program, folder.PathOf(""), log.Sink());
    command.Announce(Notice("h"));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(folder.PathOf("recorded")); }));
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::close(47);
  ::close(leaked);
  for (const char* name : manager) ::unsetenv(name);
  auto recorded = Recorded(folder.PathOf("recorded"));
  for (const char* name : manager) EXPECT_EQ(recorded.count(std::string("manager.") + name), 0u);
  EXPECT_EQ(recorded.count("leaked"), 0u);
  EXPECT_EQ(recorded["blocked"], "0000000000000000");
  EXPECT_EQ(recorded["stdin"], "");
  EXPECT_EQ(log.Texts(), std::vector<std::string>{});
}

TEST(ChangeCommandPosixTest, PathIsNeverReadByAShell) {
  TempFolder folder;
  std::string odd = folder.PathOf("a b;c'$(touch shell-ran)\"");
  std::filesystem::create_directory(odd);
  ChangeLog log;
  {
    ChangeCommand command(WriteScript(odd, "touch", Script::Touch), odd, log.Sink());
    command.Announce(Notice("h"));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(odd + "/ran"); }));
  }
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("shell-ran")));
  EXPECT_FALSE(std::filesystem::exists(odd + "/shell-ran"));
  EXPECT_EQ(log.Texts(), std::vector<std::string>{});
}

// Once its lines are taken nothing more is read: the pipe is closed, and a program that goes on
// writing ends with a broken pipe rather than costing the service a processor until its limit.
TEST(ChangeCommandPosixTest, ProgramThatWritesWithoutEndGetsABrokenPipeOnceItsLinesAreTaken) {
  TempFolder folder;
  ChangeLog log;
  std::string program = WriteScript(folder.PathOf(""), "flood", Script::Flood);
  auto texts = [&] {
    std::vector<std::string> all;
    for (const auto& entry :
         EntriesOfOneRun(log, program, folder.PathOf(""), ChangeCommand::kOutputLineLimit + 2,
                         ChangeCommandLimits{20s, 3s}))
      all.push_back(entry.text);
    return all;
  }();
  ASSERT_EQ(texts.size(), ChangeCommand::kOutputLineLimit + 2);
  EXPECT_EQ(texts[101], "The change command \"" + program +
                            "\" for the change to down of h at 2026-12-20T16:11:37+01:00 was "
                            "ended by signal 13 (Broken pipe)");
}

// Also a child in a session of its own, which a kill of the program's group misses.
TEST(ChangeCommandPosixTest, KillAtTheLimitAlsoEndsWhatTheProgramStarted) {
  for (Script script : {Script::Loop, Script::Escape}) {
    SCOPED_TRACE(script == Script::Loop ? "in the group" : "after setsid");
    TempFolder folder;
    ChangeLog log;
    ChangeCommand command(WriteScript(folder.PathOf(""), "loop", script), folder.PathOf(""),
                          log.Sink(), ChangeCommandLimits{1s, 3s});
    command.Announce(Notice("h"));
    ASSERT_TRUE(Eventually([&] { return !LinesOf(folder.PathOf("child")).empty(); }));
    std::string stat = "/proc/" + LinesOf(folder.PathOf("child"))[0] + "/stat";
    ASSERT_EQ(log.WaitFor(1).size(), 1u);
    // Gone, or a zombie that its new parent has yet to reap.
    EXPECT_TRUE(Eventually([&] {
      std::string text = ReadAll(stat);
      auto paren = text.rfind(')');
      return text.empty() || (paren != std::string::npos && text.compare(paren, 4, ") Z ") == 0);
    }));
  }
}

}  // namespace
