// What only Windows shows: a link planted at the copy's path is opened itself (a symbolic link is
// a reparse point) and refused, never followed.
#include <windows.h>

#include <iostream>

#include "logging/Logger.h"
#include "tests/logging/LogFixture.h"

namespace {

TEST(WinLogFiles, CopyRefusesALinkAtItsPath) {
  TempFolder folder;
  std::string name = "QUELT-" + std::to_string(GetCurrentProcessId()) + ".log";
  std::string log = folder.PathOf(name);
  std::string copy = platform::TempFolder() + "~" + name + ".txt";
  std::string victim = folder.PathOf("victim");
  std::ofstream(log, std::ios::binary) << "line\r\n";

  const struct {
    const char* name;
    std::function<bool()> plant;  // false: no such link can be made here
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim, std::ios::binary | std::ios::trunc) << "victim";
    if (!c.plant()) {
      std::cout << "skipped: " << c.name << " cannot be made here\n";
      continue;
    }
    TCustomLogger logger(log);
    logger.SetLogFileName(log);
    EXPECT_THROW(logger.MakeCopy(), EFCreateError);
    EXPECT_EQ(ReadAll(victim), "victim");
    DeleteFileA(copy.c_str());
  }
}

}  // namespace
