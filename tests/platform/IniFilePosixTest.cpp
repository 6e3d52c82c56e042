#include "platform/ini/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/base/posix/UniqueFd.h"
#include "tests/support/TempFolder.h"

namespace {

// A FIFO planted at the path must not hold up the service start: it is no readable file.
TEST(IniFilePosix, FifoGivesDefaultsWithoutWaitingForAWriter) {
  TempFolder folder;
  const std::string path = folder.PathOf("QUELT.ini");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  auto read = std::async(std::launch::async,
                         [&] { return TIniFile(path).ReadString("PING", "IP", "127.0.0.1"); });
  if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the reader waits for a writer";
    // Lets the blocked reader see the end of the file.
    platform::posix::UniqueFd(open(path.c_str(), O_RDWR));
  }
  EXPECT_EQ(read.get(), "127.0.0.1");
}

// The start's three reads see one state of the file, read once.
TEST(IniFilePosix, OneReaderReadsTheFileOnce) {
  TempFolder folder;
  const std::string path = folder.Write("QUELT.ini", "[PING]\nIP=192.0.2.10\nINTERVAL=30\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("PING", "IP", "127.0.0.1"), "192.0.2.10");
  folder.Write("QUELT.ini", "[PING]\nIP=192.0.2.99\nINTERVAL=5\n");
  EXPECT_EQ(ini.ReadInteger("PING", "INTERVAL", 10), 30);
  EXPECT_EQ(ini.ReadString("PING", "IP", "127.0.0.1"), "192.0.2.10");
}

}  // namespace
