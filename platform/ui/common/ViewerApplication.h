#pragma once
// What both window platforms share: the viewer windows the layer owns (the application object the
// windows belong to), the queue of jobs posted to the viewer thread, and the rule of when the loop
// ends. Each platform supplies WakeViewerThread and calls RunJobs on the viewer thread.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/ViewerWindow.h"

namespace platform::viewer {

class Application {
 public:
  static Application& Instance();

  // On the viewer thread: keeps the window until Release; the first call names the viewer thread.
  ViewerWindow& Adopt(std::shared_ptr<ViewerWindow> form);
  // Frees the window from the next round of jobs, outside the callback that asked for it.
  void Release(ViewerWindow& form);

  bool AnyShown() const;
  bool OnViewerThread() const;

  // From any thread.
  void Post(std::function<void()> job);
  // On the viewer thread: runs the jobs posted so far, in order.
  void RunJobs();

 private:
  Application() = default;

  std::vector<std::shared_ptr<ViewerWindow>> forms_;  // viewer thread only
  std::thread::id viewerThread_;
  mutable std::mutex jobsLock_;
  std::deque<std::function<void()>> jobs_;
  bool woken_ = false;  // a wake-up is on its way and will run every job queued meanwhile
};

// Per platform, from any thread: makes the viewer thread call Application::RunJobs soon.
void WakeViewerThread();

}  // namespace platform::viewer
