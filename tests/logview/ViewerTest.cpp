// The viewer of a logger with real windows: what ShowViewer builds and fills, focusing,
// closing, the mirror (also from another thread), and a window that outlives its logger. The
// text is read back from the control itself. Needs a display (with-display.sh gives it one).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "logging/writer/CustomLogger.h"
#include "logging/writer/Logger.h"
#include "logview/WithViewer.h"
#include "platform/ui/ViewerWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextLines.h"

namespace {

using Lines = std::vector<std::string>;

// Opens up what the viewer keeps in the logger.
class ProbeLogger : public WithViewer<TCustomLogger> {
 public:
  using WithViewer::ViewerForm;
  using WithViewer::ViewerMemo;
  using WithViewer::ViewerOpen;
  using WithViewer::WithViewer;
};

class ProbeTimestampingLogger : public WithViewer<TLogger> {
 public:
  using WithViewer::ViewerForm;
  using WithViewer::ViewerMemo;
  using WithViewer::WithViewer;
};

// The memo's lines, without the CRs that the log's own line ends leave behind.
Lines LinesOf(const platform::ViewerTextArea& memo) { return TextLines(memo.Text()); }

Lines Numbered(int first, int last) {
  Lines lines;
  for (int i = first; i <= last; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::string LogOf(const Lines& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Handles the window's events until the condition holds, for at most five seconds.
bool PumpUntil(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    platform::ProcessViewerMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool Freed(const std::weak_ptr<platform::ViewerWindow>& form) {
  return PumpUntil([&] { return form.expired(); });
}

class ViewerTest : public ::testing::Test {
 protected:
  // Closes what a test left open, so that the next one starts without windows.
  void TearDown() override {
    if (logger_ && logger_->ViewerOpen) {
      auto form = logger_->ViewerForm->Weak();
      logger_->ViewerForm->Close();
      Freed(form);
    }
    logger_.reset();
  }

  ProbeLogger& Open(const std::string& path) {
    logger_ = std::make_unique<ProbeLogger>(path);
    logger_->ShowViewer();
    return *logger_;
  }

  TempFolder folder_;
  std::string log_ = folder_.PathOf("monitor.log");
  std::unique_ptr<ProbeLogger> logger_;
};

struct TailCase {
  const char* name;
  std::string log;
  Lines shown;
};

class ViewerTailTest : public ViewerTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(ViewerTailTest, ShowViewerBuildsTheWindowWithTheTailAndTheCaretAtTheEnd) {
  folder_.Write("monitor.log", GetParam().log);
  ProbeLogger& logger = Open(log_);

  ASSERT_TRUE(logger.ViewerOpen);
  platform::ViewerWindow& form = *logger.ViewerForm;
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Caption(), "LOG Viewer");
  EXPECT_EQ(form.Width(), 780);
  EXPECT_EQ(form.Height(), 620);
  ASSERT_EQ(logger.ViewerMemo, &form.Memo());
  EXPECT_EQ(LinesOf(*logger.ViewerMemo), GetParam().shown);
  EXPECT_EQ(logger.ViewerMemo->SelStart(), logger.ViewerMemo->TextLength());
  EXPECT_EQ(logger.ViewerMemo->SelLength(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ViewerTailTest,
    ::testing::Values(TailCase{"FiveLines", LogOf(Numbered(1, 5)), Numbered(1, 5)},
                      TailCase{"ThreeHundredLines", LogOf(Numbered(1, 300)), Numbered(102, 300)},
                      TailCase{"ExactlyTwoHundredLines", LogOf(Numbered(1, 200)), Numbered(2, 200)},
                      TailCase{"OnlyALineEnd", "\r\n", Lines{""}}, TailCase{"Empty", "", Lines{}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ViewerTest, NoLogYetGivesAnEmptyViewerAndAnEmptyLog) {
  ProbeLogger& logger = Open(log_);
  EXPECT_TRUE(logger.ViewerOpen);
  EXPECT_EQ(logger.ViewerMemo->TextLength(), 0u);
  ASSERT_TRUE(std::filesystem::exists(log_));
  EXPECT_EQ(std::filesystem::file_size(log_), 0u);
}

TEST_F(ViewerTest, ASecondShowViewerOnlyFocusesAndAfterCloseTheNextOneReadsTheTailAgain) {
  folder_.Write("monitor.log", LogOf(Numbered(1, 3)));
  ProbeLogger& logger = Open(log_);
  platform::ViewerWindow* first = logger.ViewerForm;
  logger.ViewerMemo->SetSelStart(0);
  std::ofstream(log_, std::ios::binary | std::ios::app) << "line 4\r\n";

  logger.ShowViewer();
  EXPECT_EQ(logger.ViewerForm, first);
  EXPECT_EQ(LinesOf(*logger.ViewerMemo), Numbered(1, 3));  // not read again
  EXPECT_EQ(logger.ViewerMemo->SelStart(), 0u);            // caret not moved

  auto closed = first->Weak();
  first->Close();
  EXPECT_FALSE(logger.ViewerOpen);
  EXPECT_TRUE(Freed(closed));

  logger.ShowViewer();
  ASSERT_TRUE(logger.ViewerOpen);
  EXPECT_TRUE(logger.ViewerForm->Visible());
  EXPECT_EQ(LinesOf(*logger.ViewerMemo), Numbered(1, 4));
}

// The mirror does not depend on the file: not written while WriteEnabled is false, nor when the
// log cannot be opened at all (its folder is missing).
TEST_F(ViewerTest, MirroredLinesAreAddedAtTheEndWhateverBecomesOfTheFile) {
  ProbeLogger& logger = Open(folder_.PathOf("missing/monitor.log"));
  logger.WriteLine("not enabled", true);
  logger.WriteLineAlways("not openable", true);
  logger.WriteLine("not mirrored", false);
  EXPECT_EQ(LinesOf(*logger.ViewerMemo), (Lines{"not enabled", "not openable"}));
  EXPECT_EQ(logger.ViewerMemo->SelStart(), logger.ViewerMemo->TextLength());
}

TEST_F(ViewerTest, ALoggerWithoutLogFileNameStillMirrors) {
  ProbeLogger& logger = Open("");
  logger.WriteLineAlways("nowhere", true);
  EXPECT_EQ(LinesOf(*logger.ViewerMemo), (Lines{"nowhere"}));
}

TEST_F(ViewerTest, LinesMirroredFromAnotherThreadReachTheWindowInOrder) {
  ProbeLogger& logger = Open(log_);
  std::thread writer([&logger] {
    for (int i = 1; i <= 200; ++i) logger.WriteLine("line " + std::to_string(i), true);
  });
  writer.join();
  EXPECT_TRUE(PumpUntil([&] { return LinesOf(*logger.ViewerMemo).size() == 200; }));
  EXPECT_EQ(LinesOf(*logger.ViewerMemo), Numbered(1, 200));
}

TEST_F(ViewerTest, TheTimestampingLoggerMirrorsItsEntriesUpToItsClosingLine) {
  auto logger = std::make_unique<ProbeTimestampingLogger>(log_);
  logger->ShowViewer();
  platform::ViewerTextArea& memo = *logger->ViewerMemo;
  auto form = logger->ViewerForm->Weak();
  logger->WriteEntry("Odesilam echo: 192.0.2.1");
  logger.reset();

  Lines lines = LinesOf(memo);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].ends_with(" Program execute")) << lines[0];  // from the tail
  EXPECT_TRUE(lines[1].ends_with(" Odesilam echo: 192.0.2.1")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(" Program exit")) << lines[2];
  form.lock()->Close();
  EXPECT_TRUE(Freed(form));
}

// The window belongs to the window layer and may outlive the logger; closing it then must not
// reach the destroyed logger, and frees it.
TEST_F(ViewerTest, AViewerThatOutlivesItsLoggerClosesWithoutReachingIt) {
  ProbeLogger& logger = Open(log_);
  platform::ViewerWindow& form = *logger.ViewerForm;
  auto alive = form.Weak();
  std::thread writer([&logger] { logger.WriteLine("posted before the end", true); });
  writer.join();
  logger_.reset();

  EXPECT_TRUE(PumpUntil([&] { return LinesOf(form.Memo()) == Lines{"posted before the end"}; }));
  form.Close();
  EXPECT_TRUE(Freed(alive));
}

}  // namespace
