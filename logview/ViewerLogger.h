#pragma once
// The logger of the viewer program. It never writes to the log (WriteEnabled stays false): it
// shows the viewer on the service's log, mirrors the lines that the service adds, and remembers
// where the tail it showed ended, so that following can go on from there.
#include <atomic>
#include <cstdint>
#include <string>

#include "logview/WithViewer.h"

class ViewerLogger : public WithViewer<TCustomLogger> {
 public:
  explicit ViewerLogger(const std::string& logPath);

  // The viewer, with Ctrl+E opening a copy of the log in the desktop's editor.
  void ShowViewer() override;

  // The log's size when the tail was read, 0 when nothing was read.
  std::int32_t TailEnd() const { return tailEnd_; }

 protected:
  std::int32_t ReadTailLocked(std::string& text) override;

 private:
  void OpenCopyOrReport();

  std::atomic<std::int32_t> tailEnd_{0};
};
