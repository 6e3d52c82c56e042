// Who could change a file that root runs or reads: it, the folders above it and the links on the
// way to it, as another user (nobody) may have laid them out.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/files/TrustedPaths.h"
#include "tests/support/AsNobody.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ChangeableByOthers, NamesTheFirstFileOrFolderAnotherUserCouldChange) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to be another user than nobody";
  TempFolder folder;
  auto made = [](const std::string& path, mode_t mode, uid_t owner) {
    return mkdir(path.c_str(), mode) == 0 && chmod(path.c_str(), mode) == 0 &&
           chown(path.c_str(), owner, owner) == 0;
  };
  std::string root = folder.PathOf("root"), sticky = folder.PathOf("tmp"),
              everybody = folder.PathOf("everybody"), theirs = folder.PathOf("nobody");
  ASSERT_TRUE(made(root, 0755, 0) && made(sticky, 01777, 0) && made(everybody, 0777, 0) &&
              made(theirs, 0755, kNobody));
  std::string script = root + "/change.sh";
  std::ofstream(script) << "#!/bin/sh\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  std::string writable = root + "/writable.sh";
  std::ofstream(writable) << "#!/bin/sh\n";
  ASSERT_EQ(chmod(writable.c_str(), 0664), 0);
  std::string inSticky = sticky + "/change.sh";
  std::ofstream(inSticky) << "#!/bin/sh\n";
  ASSERT_EQ(AsNobody([&] {
              bool linked = symlink(script.c_str(), (sticky + "/planted.sh").c_str()) == 0;
              bool wrote = static_cast<bool>(std::ofstream(theirs + "/change.sh") << "#!/bin/sh\n");
              return linked && wrote ? 0 : 1;
            }),
            0);
  ASSERT_EQ(symlink((theirs + "/change.sh").c_str(), (root + "/to-theirs.sh").c_str()), 0);
  std::ofstream(everybody + "/change.sh") << "#!/bin/sh\n";

  const struct {
    const char* name;
    std::string path;
    std::string said;  // empty: nobody else can change it
  } cases[] = {
      {"root's script in root's folder", script, ""},
      {"a missing script in root's folder", root + "/missing.sh", ""},
      {"root's script in a sticky folder", inSticky, ""},
      {"a script the group may write", writable,
       writable + " can be written by users other than its owner (mode 0664)"},
      {"a folder everybody may write", everybody + "/change.sh",
       everybody + " can be written by users other than its owner (mode 0777)"},
      {"nobody's link in a sticky folder", sticky + "/planted.sh",
       sticky + "/planted.sh belongs to another user than root (uid 65534, mode 0777)"},
      {"root's link to nobody's script", root + "/to-theirs.sh",
       theirs + " belongs to another user than root (uid 65534, mode 0755)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ChangeableByOthers(c.path), c.said) << c.name;
  }
}

}  // namespace
