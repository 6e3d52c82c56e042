// The metrics file's folder as another user may have laid it out: in Debian's layout the textfile
// collector's folder lies in one that belongs to prometheus, who can swap it for a link.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "monitor/MetricsFile.h"
#include "monitor/MetricsTarget.h"
#include "tests/support/AsNobody.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(MetricsFolderPosix, ALinkOnTheWayIsFollowedOnlyWhenNoOtherUserCanHavePlacedIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to be another user than nobody";
  TempFolder folder;
  // Only root may write here: where a planted link would have root replace a file.
  std::string guarded = folder.PathOf("guarded");
  ASSERT_EQ(mkdir(guarded.c_str(), 0700), 0);
  auto made = [](const std::string& path, mode_t mode, uid_t owner) {
    return mkdir(path.c_str(), mode) == 0 && chmod(path.c_str(), mode) == 0 &&
           chown(path.c_str(), owner, owner) == 0;
  };
  std::string theirs = folder.PathOf("prometheus");  // nobody's, as /var/lib/prometheus
  std::string sticky = folder.PathOf("tmp");
  std::string ours = folder.PathOf("root");
  ASSERT_TRUE(made(theirs, 0755, kNobody) && made(sticky, 01777, 0) && made(ours, 0755, 0));
  auto asNobody = [](std::function<int()> step) { return [step] { return AsNobody(step); }; };
  auto asRoot = [](std::function<int()> step) { return step; };
  auto linkTo = [&guarded](const std::string& at) {
    return [&guarded, at] { return symlink(guarded.c_str(), at.c_str()); };
  };

  const std::string refused = "the symbolic link ";
  const struct {
    const char* name;
    std::string metricsFolder;
    std::function<int()> plant;
    bool written;
  } cases[] = {
      {"nobody's link in nobody's folder", theirs + "/node-exporter",
       asNobody(linkTo(theirs + "/node-exporter")), false},
      {"root's link in nobody's folder", theirs + "/swappable",
       asRoot(linkTo(theirs + "/swappable")), false},
      {"nobody's link in a sticky folder", sticky + "/node-exporter",
       asNobody(linkTo(sticky + "/node-exporter")), false},
      {"root's link in a sticky folder", sticky + "/kept", asRoot(linkTo(sticky + "/kept")), true},
      {"root's link in root's folder", ours + "/node-exporter",
       asRoot(linkTo(ours + "/node-exporter")), true},
      {"nobody's own folder", theirs + "/plain",
       asNobody([&] { return mkdir((theirs + "/plain").c_str(), 0755); }), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.plant(), 0);
    std::string path = c.metricsFolder + "/quelt.prom";
    std::string problem = monitor::MetricsTargetProblem(path, folder.PathOf("quelt-pingsrv"));
    std::string failure = monitor::WriteMetricsFile(path, "quelt_ping_up 1\n");
    if (c.written) {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(failure, "");
      EXPECT_EQ(ReadAll(path), "quelt_ping_up 1\n");
    } else {
      EXPECT_EQ(problem.rfind(refused + c.metricsFolder, 0), 0u) << problem;
      EXPECT_NE(failure.find(refused + c.metricsFolder), std::string::npos) << failure;
    }
    if (!c.written) {
      EXPECT_TRUE(fs::is_empty(guarded)) << "written into the guarded folder";
    }
    fs::remove(fs::path(guarded) / "quelt.prom");
  }
}

}  // namespace
