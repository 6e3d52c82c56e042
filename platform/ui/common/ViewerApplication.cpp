/*
 * Keeps the viewer windows alive and carries work from any thread to the one that adopted the
 * first window. Post queues a job and wakes that thread, where RunJobs empties the queue. A close
 * with caFree takes the same path: the window is hidden at once and dropped from forms_ by a
 * posted job.
 */
#include "platform/ui/common/ViewerApplication.h"

#include <algorithm>
#include <utility>

namespace platform::viewer {

Application& Application::Instance() {
  static Application application;
  return application;
}

ViewerWindow& Application::Adopt(std::shared_ptr<ViewerWindow> form) {
  if (viewerThread_ == std::thread::id{}) {
    std::lock_guard guard(jobsLock_);
    viewerThread_ = std::this_thread::get_id();
  }
  forms_.push_back(std::move(form));
  return *forms_.back();
}

void Application::Release(ViewerWindow& form) {
  // The form is usually releasing itself from inside its own close handling.
  Post([this, weak = form.Weak()] {
    // A second Release finds the window gone and does nothing; doomed keeps it alive until erase
    // is done with forms_.
    if (auto doomed = weak.lock()) std::erase(forms_, doomed);
  });
}

bool Application::AnyShown() const {
  return std::any_of(forms_.begin(), forms_.end(),
                     [](const auto& form) { return form->Visible(); });
}

bool Application::OnViewerThread() const {
  std::lock_guard guard(jobsLock_);
  return viewerThread_ == std::this_thread::get_id();
}

void Application::Post(std::function<void()> job) {
  bool wake = false;
  {
    std::lock_guard guard(jobsLock_);
    jobs_.push_back(std::move(job));
    // Of three posts before the next RunJobs, only the first sees false and wakes the thread.
    wake = !std::exchange(woken_, true);
  }
  if (wake) WakeViewerThread();
}

void Application::RunJobs() {
  std::deque<std::function<void()>> due;
  {
    std::lock_guard guard(jobsLock_);
    // Jobs run unlocked from due, so a job may itself Post; its new job waits for another round,
    // with a fresh wake-up.
    due.swap(jobs_);
    woken_ = false;
  }
  for (auto& job : due) {
    try {
      job();
    } catch (...) {
      // Nothing on this thread could report it: the job's caller has long returned.
    }
  }
}

}  // namespace platform::viewer

namespace platform {

void ViewerWindow::Close() {
  CloseAction action = CloseAction::caHide;
  if (onClose_) onClose_(*this, action);
  switch (action) {
    case CloseAction::caNone:
      return;
    case CloseAction::caMinimize:
      MinimizeWindow();
      return;
    case CloseAction::caHide:
      HideWindow();
      return;
    case CloseAction::caFree:
      HideWindow();
      viewer::Application::Instance().Release(*this);
      return;
  }
}

void RunOnViewerThread(std::function<void()> job) {
  viewer::Application::Instance().Post(std::move(job));
}

bool OnViewerThread() { return viewer::Application::Instance().OnViewerThread(); }

}  // namespace platform
