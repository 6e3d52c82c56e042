// What only Windows shows: a symbolic link planted at the copy's path is a reparse point, which
// the copy opens itself and refuses instead of following.
#include <windows.h>

#include "logging/Logger.h"
#include "tests/logging/LogFixture.h"

namespace {

TEST(WinLogFiles, CopyRefusesASymbolicLinkAtItsPath) {
  TempFolder folder;
  std::string name = "QUELT-" + std::to_string(GetCurrentProcessId()) + ".log";
  std::string log = folder.PathOf(name);
  std::string copy = platform::TempFolder() + "~" + name + ".txt";
  std::string victim = folder.PathOf("victim");
  std::ofstream(log, std::ios::binary) << "line\r\n";
  std::ofstream(victim, std::ios::binary) << "victim";
  // Wine 8 reports success without making a link: look for the link itself.
  DWORD attributes = CreateSymbolicLinkA(copy.c_str(), victim.c_str(), 0)
                         ? GetFileAttributesA(copy.c_str())
                         : INVALID_FILE_ATTRIBUTES;
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    GTEST_SKIP() << "no symbolic link can be made here";
  }
  {
    TCustomLogger logger(log);
    logger.SetLogFileName(log);
    EXPECT_THROW(logger.MakeCopy(), EFCreateError);
  }
  EXPECT_EQ(ReadAll(victim), "victim");
  DeleteFileA(copy.c_str());
}

}  // namespace
