// What only Windows shows: a link planted at the copy's path or the log's is opened itself (a
// symbolic link is a reparse point) and refused, never followed.
#include <windows.h>

#include <iostream>

#include "logging/readers/WithReaders.h"
#include "logging/writer/Logger.h"
#include "platform/base/win32/HandleOwners.h"
#include "tests/logging/LogFixture.h"

namespace {

// Whatever is found at the copy's name (a link, a second name of another file, somebody's own
// copy) is never opened or removed: the copy goes to a name of its own beside it, and only that
// copy is deleted.
TEST(WinLogFiles, CopyGoesAroundWhatIsPlantedAtItsName) {
  TempFolder folder;
  std::string name = "QUELT-" + std::to_string(GetCurrentProcessId()) + ".log";
  std::string log = folder.PathOf(name);
  std::string copy = platform::TempFolder() + "~" + name + ".txt";
  std::string victim = folder.PathOf("victim");
  std::ofstream(log, std::ios::binary) << "line\r\n";

  const struct {
    const char* name;
    std::function<bool()> plant;  // false: no such thing can be made here
  } cases[] = {
      {"a symbolic link",
       [&] {
         // Wine 8 reports success without making a link: look for the link itself.
         if (!CreateSymbolicLinkA(copy.c_str(), victim.c_str(), 0)) return false;
         DWORD attributes = GetFileAttributesA(copy.c_str());
         return attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
       }},
      {"a second name of a file",
       [&] { return CreateHardLinkA(copy.c_str(), victim.c_str(), nullptr) != 0; }},
      {"somebody's copy", [&] { return static_cast<bool>(std::ofstream(copy) << "theirs"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim, std::ios::binary | std::ios::trunc) << "victim";
    if (!c.plant()) {
      std::cout << "skipped: " << c.name << " cannot be made here\n";
      DeleteFileA(copy.c_str());
      continue;
    }
    std::string made;
    {
      WithReaders<TCustomLogger> logger(log);
      logger.SetLogFileName(log);
      made = logger.MakeCopy();
      EXPECT_NE(made, copy);
      EXPECT_EQ(made.rfind(platform::TempFolder() + "~" + name + "-", 0), 0u) << made;
      EXPECT_EQ(ReadAll(made), "line\r\n");
    }
    EXPECT_EQ(GetFileAttributesA(made.c_str()), INVALID_FILE_ATTRIBUTES) << "our copy stayed";
    EXPECT_NE(GetFileAttributesA(copy.c_str()), INVALID_FILE_ATTRIBUTES) << "the planted is gone";
    EXPECT_EQ(ReadAll(victim), "victim");
    DeleteFileA(copy.c_str());
  }
}

// The log too is opened without following a link planted at its name: the line is dropped and
// the link's target stays as it was.
TEST(WinLogFiles, LogRefusesALinkAtItsName) {
  TempFolder folder;
  std::string log = folder.PathOf("QUELT.log");
  std::string victim = folder.PathOf("victim");
  std::ofstream(victim, std::ios::binary) << "victim";
  // Wine 8 reports success without making a link: look for the link itself.
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  if (CreateSymbolicLinkA(log.c_str(), victim.c_str(), 0))
    attributes = GetFileAttributesA(log.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    GTEST_SKIP() << "no symbolic link can be made here";
  }
  WithReaders<TCustomLogger> logger(log);
  logger.WriteLineAlways("planted", false);
  std::string tail = "unchanged";
  EXPECT_EQ(logger.ReadTail(tail), 0);
  EXPECT_EQ(ReadAll(victim), "victim");
}

// Nor through a second name of another file: the line is dropped and that file left as it was;
// once the name is free, the next line starts a log of its own.
TEST(WinLogFiles, LogRefusesASecondNameOfAnotherFile) {
  TempFolder folder;
  std::string log = folder.PathOf("QUELT.log");
  std::string victim = folder.PathOf("victim");
  std::ofstream(victim, std::ios::binary) << "victim";
  ASSERT_TRUE(CreateHardLinkA(log.c_str(), victim.c_str(), nullptr));
  TCustomLogger logger(log);
  logger.WriteLineAlways("planted", false);
  EXPECT_EQ(ReadAll(victim), "victim");
  ASSERT_TRUE(DeleteFileA(log.c_str()));
  logger.WriteLineAlways("kept", false);
  EXPECT_EQ(ReadAll(log), "kept\r\n");
}

// A reader without write access to the log still gets its tail, opened for reading only.
TEST(WinLogFiles, TailOfAReadOnlyLog) {
  TempFolder folder;
  std::string log = folder.PathOf("QUELT.log");
  const std::string lines = NumberedLines(300);
  std::ofstream(log, std::ios::binary) << lines;
  ASSERT_TRUE(SetFileAttributesA(log.c_str(), FILE_ATTRIBUTE_READONLY));
  platform::win32::UniqueHandle writable(CreateFileA(
      log.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (writable) {
    writable.Reset();
    SetFileAttributesA(log.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "a read-only file can be written here (Wine run by root)";
  }
  WithReaders<TCustomLogger> logger(log);
  logger.WriteLineAlways("not written", false);
  std::string text;
  EXPECT_EQ(logger.ReadTail(text), static_cast<std::int32_t>(lines.size()));
  EXPECT_EQ(text, NumberedLines(199, 102).substr(0, NumberedLines(199, 102).size() - 1));
  SetFileAttributesA(log.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadAll(log), lines);
}

}  // namespace
