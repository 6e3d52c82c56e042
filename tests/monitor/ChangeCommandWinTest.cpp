// A .cmd or .bat runs through cmd.exe, which reads nothing of its path as a command of its own.
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "tests/monitor/ChangeLog.h"
#include "tests/monitor/ChangeScripts.h"

using monitor::ChangeCommand;
using platform::EventLevel;

namespace {

TEST(ChangeCommandWinTest, BatchFileInAFolderOfCmdsSpecialCharactersRuns) {
  TempFolder folder;
  // Read by cmd as it stands, the name would make the folder "injected".
  std::string odd = folder.PathOf("R&D (x) ^y; !z &mkdir injected& w");
  std::filesystem::create_directory(odd);
  std::string script = WriteScript(odd, "touch", Script::Touch);
  for (const char* extension : {".cmd", ".bat"}) {
    SCOPED_TRACE(extension);
    std::string program = odd + "\\touch" + extension;
    // WriteScript made the .cmd file, so just the .bat is copied from it.
    if (program != script) std::filesystem::copy_file(script, program);
    // Takes away the marker of the pass before, which would otherwise satisfy the wait below;
    // removing a missing file is no error.
    std::filesystem::remove(odd + "\\ran");
    ChangeLog log;
    {
      ChangeCommand command(program, odd, log.Sink());
      command.Announce(Notice("h"));
      ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(odd + "\\ran"); }));
    }
    EXPECT_EQ(log.Texts(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(odd + "\\injected"));
  }
}

TEST(ChangeCommandWinTest, ExecutableRunsByItself) {
  char system[MAX_PATH];
  // The length returned on success leaves out the terminating zero, so it fits the string built
  // below; 0 means failure.
  UINT length = GetSystemDirectoryA(system, MAX_PATH);
  ASSERT_GT(length, 0u);
  std::string program = std::string(system, length) + "\\hostname.exe";
  TempFolder folder;
  ChangeLog log;
  auto entries = EntriesOfOneRun(log, program, folder.PathOf(""));
  ASSERT_EQ(entries.size(), 1u) << testing::PrintToString(log.Texts());
  EXPECT_EQ(entries[0].level, EventLevel::Information);
  // The line written is this machine's name, so the comparison stops before it.
  EXPECT_TRUE(entries[0].text.starts_with("The change command \"" + program +
                                          "\" for the change to down of h at "
                                          "2026-12-20T16:11:37+01:00 wrote: "))
      << entries[0].text;
}

// cmd.exe expands %PATH% even inside quotes, so such a path must be turned down before the start.
TEST(ChangeCommandWinTest, BatchPathWithAPercentSignIsRefused) {
  TempFolder folder;
  std::string program = WriteScript(folder.PathOf(""), "100%PATH%", Script::Exit3);
  // Shows that the file is there, so the failed start below is due to the % and not to a missing
  // program.
  ASSERT_TRUE(std::filesystem::exists(program));
  ChangeLog log;
  auto entries = EntriesOfOneRun(log, program, folder.PathOf(""));
  ASSERT_EQ(entries.size(), 1u) << testing::PrintToString(log.Texts());
  EXPECT_EQ(entries[0].level, EventLevel::Error);
  EXPECT_EQ(entries[0].text,
            "The change command \"" + program +
                "\" for the change to down of h at 2026-12-20T16:11:37+01:00 could not be "
                "started: its path holds %, which cmd.exe would not take literally");
}

}  // namespace
