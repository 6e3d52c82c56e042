// What only Linux shows: access rights that root would bypass, and things planted at the copy's
// path in a shared temporary folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "logging/readers/WithReaders.h"
#include "logging/writer/Logger.h"
#include "platform/base/posix/UniqueFd.h"
#include "tests/logging/LogFixture.h"
#include "tests/support/AsNobody.h"

namespace {

TEST(PosixLogFiles, ReadOnlyFolderDropsTheLineWithoutAnError) {
  TempFolder folder;
  std::string readOnly = folder.PathOf("read-only");
  ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
  std::string path = readOnly + "/QUELT.log";
  // Root passes any permission bits: the write is tried by a child without root's rights.
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    try {
      TCustomLogger logger(path);
      logger.WriteLineAlways("lost", false);
    } catch (...) {
      _exit(3);
    }
    _exit(access(path.c_str(), F_OK) == 0 ? 4 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no unprivileged user, 3: raised, 4: written";
  EXPECT_FALSE(Exists(path));
}

// In a shared temporary folder (sticky, writable by all) another user may have taken the copy's
// name: with a link to a file of root's, a FIFO, a file of their own. Nothing found there is opened
// or removed: the copy goes to a name of its own beside it, and only that copy is deleted.
TEST(PosixLogFiles, CopyGoesAroundWhatAnotherUserPlantedAtItsName) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to be another user than nobody";
  TempFolder folder;
  std::string temporary = folder.PathOf("tmp");
  ASSERT_EQ(mkdir(temporary.c_str(), 0777), 0);
  ASSERT_EQ(chmod(temporary.c_str(), 01777), 0);
  ASSERT_EQ(setenv("TMPDIR", temporary.c_str(), 1), 0);
  std::string log = folder.PathOf("QUELT.log");
  std::string copy = temporary + "/~QUELT.log.txt";
  std::string victim = folder.PathOf("victim");
  std::ofstream(log, std::ios::binary) << "line\r\n";
  ASSERT_EQ(chmod(log.c_str(), 0644), 0);
  struct stat info;

  const struct {
    const char* name;
    std::function<int()> plant;  // as nobody
  } cases[] = {
      {"a link to root's file", [&] { return symlink(victim.c_str(), copy.c_str()); }},
      {"a dangling link", [&] { return symlink("absent", copy.c_str()); }},
      {"a FIFO", [&] { return mkfifo(copy.c_str(), 0666); }},
      {"a copy of nobody's", [&] { return close(open(copy.c_str(), O_CREAT | O_WRONLY, 0644)); }},
      // protected_hardlinks keeps nobody from linking to root's file; root plants this one.
      {"a second name of root's file", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim, std::ios::binary | std::ios::trunc) << "victim";
    ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
    if (c.plant) {
      ASSERT_EQ(AsNobody(c.plant), 0);
    } else {
      ASSERT_EQ(link(victim.c_str(), copy.c_str()), 0);
    }
    std::string made;
    {
      WithReaders<TCustomLogger> logger(log);
      logger.SetLogFileName(log);
      made = logger.MakeCopy();
      EXPECT_NE(made, copy);
      EXPECT_EQ(made.rfind(temporary + "/~QUELT.log-", 0), 0u) << made;
      EXPECT_EQ(made.substr(made.size() - 4), ".txt");
      EXPECT_EQ(ReadAll(made), "line\r\n");
      ASSERT_EQ(lstat(made.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    EXPECT_FALSE(Exists(made));
    EXPECT_EQ(lstat(copy.c_str(), &info), 0) << "what was planted was removed";
    EXPECT_EQ(ReadAll(victim), "victim");
    EXPECT_FALSE(Exists(folder.PathOf("absent")));
    std::filesystem::remove(copy);
  }

  // A copy of ours that is gone, its name since taken by nobody: that file is not deleted.
  {
    WithReaders<TCustomLogger> logger(log);
    logger.SetLogFileName(log);
    ASSERT_EQ(logger.MakeCopy(), copy);
    std::filesystem::remove(copy);
    ASSERT_EQ(AsNobody([&] { return close(open(copy.c_str(), O_CREAT | O_WRONLY, 0644)); }), 0);
  }
  EXPECT_TRUE(Exists(copy));
  std::filesystem::remove(copy);
  unsetenv("TMPDIR");
}

// The copy may be read by nobody whom the log keeps out: only its owner's bits of the log's mode.
TEST(PosixLogFiles, CopyIsReadableByItsOwnerAloneAndNoMoreThanTheLog) {
  TempFolder folder;
  ASSERT_EQ(setenv("TMPDIR", folder.PathOf("").c_str(), 1), 0);
  std::string log = folder.PathOf("QUELT.log");
  std::ofstream(log, std::ios::binary) << "line\r\n";
  const struct {
    mode_t log, copy;
  } cases[] = {{0644, 0600}, {0600, 0600}, {0640, 0600}, {0444, 0400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    ASSERT_EQ(chmod(log.c_str(), c.log), 0);
    WithReaders<TCustomLogger> logger(log);
    logger.SetLogFileName(log);
    std::string made = logger.MakeCopy();
    struct stat info;
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.copy);
  }
  unsetenv("TMPDIR");
}

// The log is opened only as a regular file and never through a link: whatever else is found at
// its name is left as it is, the line is dropped, the tail and the copy read nothing; once the
// name is free, the next line starts a log of its own there.
TEST(PosixLogFiles, LogRefusesWhatIsPlantedAtItsName) {
  TempFolder folder;
  std::string log = folder.PathOf("QUELT.log");
  std::string victim = folder.PathOf("victim");
  platform::posix::UniqueFd fifoReader;

  const struct {
    const char* name;
    std::function<void()> plant;
  } cases[] = {
      {"a link to a file", [&] { ASSERT_EQ(symlink(victim.c_str(), log.c_str()), 0); }},
      {"a dangling link", [&] { ASSERT_EQ(symlink("absent", log.c_str()), 0); }},
      {"a FIFO",
       [&] {
         ASSERT_EQ(mkfifo(log.c_str(), 0666), 0);
         // Held open, so that whatever is written into it stays there to be found.
         fifoReader.Reset(open(log.c_str(), O_RDONLY | O_NONBLOCK));
         ASSERT_TRUE(fifoReader);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim, std::ios::binary | std::ios::trunc) << "victim\r\n";
    c.plant();
    WithReaders<TCustomLogger> logger(log);
    logger.WriteLineAlways("planted", false);
    std::string tail = "unchanged";
    EXPECT_EQ(logger.ReadTail(tail), 0);
    EXPECT_EQ(tail, "unchanged");
    if (Exists(log)) {
      EXPECT_THROW(logger.MakeCopy(), EFOpenError);
    }
    EXPECT_EQ(ReadAll(victim), "victim\r\n");
    EXPECT_FALSE(Exists(folder.PathOf("absent")));
    if (fifoReader) {
      char byte;
      EXPECT_LE(read(fifoReader.Get(), &byte, 1), 0) << "written into the FIFO";
      fifoReader.Reset();
    }
    std::filesystem::remove(log);
    logger.WriteLineAlways("kept", false);
    EXPECT_EQ(ReadAll(log), "kept\r\n");
    std::filesystem::remove(log);
  }
}

// A log that is not ours alone is not written: another name of it, made to have our lines
// appended to the file it names, or a file of another user's that took the log's name. The line is
// dropped and the file left as it is; once the name is free, the next line starts a log of our own.
TEST(PosixLogFiles, LogThatIsNotOursAloneIsNotWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root to make";
  TempFolder folder;
  std::string shared = folder.PathOf("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  std::string log = shared + "/QUELT.log";
  std::string victim = folder.PathOf("victim");

  const struct {
    const char* name;
    std::function<void()> plant;
  } cases[] = {
      // The kernel's protected_hardlinks keeps nobody from linking to a file it may not write;
      // where that is off, another user could: root plants the link here.
      {"a second name of root's file", [&] { ASSERT_EQ(link(victim.c_str(), log.c_str()), 0); }},
      {"a file of nobody's",
       [&] {
         ASSERT_EQ(AsNobody([&] {
                     int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                     return fd >= 0 && write(fd, "theirs\r\n", 8) == 8 ? 0 : 1;
                   }),
                   0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim, std::ios::binary | std::ios::trunc) << "victim\r\n";
    ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
    c.plant();
    std::string before = ReadAll(log);
    TCustomLogger logger(log);
    logger.WriteLineAlways("planted", false);
    EXPECT_EQ(ReadAll(log), before);
    EXPECT_EQ(ReadAll(victim), "victim\r\n");
    std::filesystem::remove(log);
    logger.WriteLineAlways("kept", false);
    EXPECT_EQ(ReadAll(log), "kept\r\n");
    std::filesystem::remove(log);
  }
}

// A reader who may read the log but not write it (an operator's viewer on the log of a service
// running as root): the tail is read all the same, for reading only, and the log stays as it is.
TEST(PosixLogFiles, TailOfALogTheReaderMayNotWrite) {
  TempFolder folder;
  std::string log = folder.PathOf("QUELT.log");
  const std::string lines = NumberedLines(300);
  std::ofstream(log, std::ios::binary) << lines;
  ASSERT_EQ(chmod(log.c_str(), 0644), 0);
  const std::string expected =
      NumberedLines(199, 102).substr(0, NumberedLines(199, 102).size() - 1);
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    if (access(log.c_str(), W_OK) == 0) _exit(3);
    WithReaders<TCustomLogger> logger(log);
    std::string text;
    if (logger.ReadTail(text) != static_cast<std::int32_t>(lines.size())) _exit(4);
    _exit(text == expected ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "2: no unprivileged user, 3: the log is writable, 4: nothing read, 5: another tail";
  EXPECT_EQ(ReadAll(log), lines);
}

TEST(PosixLogFiles, CopyGoesToTheFolderThatTmpdirNames) {
  TempFolder folder;
  ASSERT_EQ(setenv("TMPDIR", folder.PathOf("").c_str(), 1), 0);
  std::string log = folder.PathOf("QUELT.log");
  std::ofstream(log, std::ios::binary) << "line\r\n";
  {
    WithReaders<TCustomLogger> logger(log);
    logger.SetLogFileName(log);
    EXPECT_EQ(logger.MakeCopy(), folder.PathOf("~QUELT.log.txt"));
    EXPECT_EQ(ReadAll(folder.PathOf("~QUELT.log.txt")), "line\r\n");
  }
  EXPECT_FALSE(Exists(folder.PathOf("~QUELT.log.txt")));
  unsetenv("TMPDIR");
}

// With no copy name the copy's path is the temporary folder itself: an empty one, which any
// removal that takes folders too would take away.
TEST(PosixLogFiles, DestructionLeavesACopyNamedByNothingAlone) {
  TempFolder folder;
  std::string temporary = folder.PathOf("temporary");
  ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
  ASSERT_EQ(setenv("TMPDIR", temporary.c_str(), 1), 0);
  std::string log = folder.PathOf("QUELT.log");
  {
    TCustomLogger logger(log);
    logger.WriteLineAlways("line", false);
  }
  unsetenv("TMPDIR");
  EXPECT_TRUE(std::filesystem::is_directory(temporary));
  EXPECT_EQ(ReadAll(log), "line\r\n");
}

}  // namespace
