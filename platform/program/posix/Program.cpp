#include "platform/program/Program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/base/OSError.h"
#include "platform/base/posix/UniqueFd.h"
#include "platform/program/common/OutputLines.h"
#include "platform/program/common/ProgramPath.h"
#include "platform/program/posix/Spawn.h"

extern char** environ;

namespace platform {

using posix::SpawnSetup;
using posix::UniqueFd;
using posix::WaitFor;

namespace {

// What systemd tells the service alone: a program that read NOTIFY_SOCKET could report the
// service ready or stopping, and the socket and watchdog variables name the service's own.
bool IsServiceManagers(const std::string& entry) {
  return entry.starts_with("NOTIFY_SOCKET=") || entry.starts_with("LISTEN_") ||
         entry.starts_with("WATCHDOG_");
}

// The process's environment without the service manager's variables and those of the launch's
// names, then those.
std::vector<std::string> Environment(const ProgramLaunch& launch) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string text = *entry;
    bool replaced = IsServiceManagers(text);
    for (const auto& [name, value] : launch.variables)
      replaced = replaced || (text.size() > name.size() &&
                              text.compare(0, name.size(), name) == 0 && text[name.size()] == '=');
    if (!replaced) entries.push_back(std::move(text));
  }
  for (const auto& [name, value] : launch.variables) entries.push_back(name + "=" + value);
  return entries;
}

// This process's children: each thread's, as the kernel lists them.
std::vector<pid_t> Children() {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream list(task.path() / "children");
    for (pid_t pid; list >> pid;) children.push_back(pid);
  }
  return children;
}

bool IsZombie(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t paren = text.rfind(')');
  return paren != std::string::npos && text.compare(paren, 4, ") Z ") == 0;
}

// What programs left behind comes to this process, their subreaper, once its parent is gone.
// Those that ended are reaped; with end, those still running are killed, each with its process
// group (a child that left the program's group with setsid leads one of its own), until none
// is left. Every child of the process is the runner's: it starts one program at a time.
void ReapOrphans(bool end) {
  const pid_t ownGroup = ::getpgrp();
  for (int round = 0; round < 100; ++round) {
    std::vector<pid_t> children = Children();
    bool killed = false;
    for (pid_t pid : children) {
      if (!end && !IsZombie(pid)) continue;
      if (end) {
        pid_t group = ::getpgid(pid);
        if (group > 1 && group != ownGroup) ::kill(-group, SIGKILL);
        ::kill(pid, SIGKILL);
        killed = true;
      }
      posix::WaitFor(pid);
    }
    if (!killed) return;
  }
}

}  // namespace

struct ProgramRunner::Native {
  UniqueFd interrupt{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
  std::atomic<bool> interrupted{false};
};

ProgramRunner::ProgramRunner() : native_(std::make_unique<Native>()) {
  if (native_->interrupt.Get() < 0) RaiseLastOSError();
  // A program's child that leaves its process group, or whose parent ends, comes to this
  // process instead of to init, so that a kill can still find it.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

ProgramRunner::~ProgramRunner() = default;

void ProgramRunner::Interrupt() noexcept {
  native_->interrupted = true;
  std::uint64_t one = 1;
  // The count stays set: every later wait sees it.
  [[maybe_unused]] ssize_t written = ::write(native_->interrupt.Get(), &one, sizeof one);
}

ProgramEnd ProgramRunner::Run(const ProgramLaunch& launch, std::chrono::milliseconds timeLimit,
                              const OutputLine& onLine) {
  using Clock = std::chrono::steady_clock;
  if (native_->interrupted) return {ProgramEnd::Kind::Interrupted, 0, {}};

  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return {ProgramEnd::Kind::NotStarted, 0, SystemErrorText(errno)};
  }
  UniqueFd output(pipeEnds[0]), outputEnd(pipeEnds[1]);

  std::string path = ResolvedPath(launch);
  std::vector<std::string> entries = Environment(launch);
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* argv[] = {path.data(), nullptr};

  SpawnSetup setup;
  // The service blocks its control signals for its dispatcher thread and may ignore others:
  // the program starts with none blocked and every one at its default.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  posix_spawnattr_setsigdefault(&setup.attr, &all);
  // A group of its own, so that a kill also ends what the program started.
  posix_spawnattr_setpgroup(&setup.attr, 0);
  posix_spawnattr_setflags(&setup.attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, outputEnd.Get(), 1);
  posix_spawn_file_actions_adddup2(&setup.actions, outputEnd.Get(), 2);
  if (!launch.workingFolder.empty())
    posix_spawn_file_actions_addchdir_np(&setup.actions, launch.workingFolder.c_str());
  // Nothing of the service's own (its sockets, its log) reaches the program.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

  pid_t child = 0;
  int failure = ::posix_spawn(&child, path.c_str(), &setup.actions, &setup.attr, argv, envp.data());
  if (failure != 0) return {ProgramEnd::Kind::NotStarted, 0, SystemErrorText(failure)};
  outputEnd.Reset();
  ::fcntl(output.Get(), F_SETFL, ::fcntl(output.Get(), F_GETFL) | O_NONBLOCK);

  // A descriptor that becomes readable when the child ends; without one (an old kernel) the
  // child is asked every 50 ms.
  UniqueFd exitFd(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));

  OutputLines lines(onLine);
  char buffer[4096];
  bool outputOpen = true;
  // Reads what the pipe holds now, but no more than 64 KiB, so that a program that writes
  // without end still meets its time limit; false at the pipe's end, and once no more lines are
  // wanted (the pipe is then closed).
  auto readOutput = [&] {
    for (int chunk = 0; chunk < 16;) {
      if (!lines.Wanted()) {
        output.Reset();
        return false;
      }
      ssize_t got = ::read(output.Get(), buffer, sizeof buffer);
      if (got > 0) {
        lines.Feed(buffer, static_cast<std::size_t>(got));
        ++chunk;
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
  };

  ProgramEnd end;
  bool reaped = false, killed = false;
  int status = 0;
  const auto deadline = Clock::now() + timeLimit;
  for (;;) {
    pollfd fds[3] = {{native_->interrupt.Get(), POLLIN, 0},
                     {exitFd.Get(), POLLIN, 0},
                     {outputOpen ? output.Get() : -1, POLLIN, 0}};
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) left = 0;
    if (exitFd.Get() < 0 && left > 50) left = 50;
    if (::poll(fds, 3, static_cast<int>(left)) < 0) {
      if (errno == EINTR) continue;
      end.kind = ProgramEnd::Kind::Interrupted;  // no way left to watch it
      killed = true;
      break;
    }
    if (fds[0].revents & POLLIN) {
      end.kind = ProgramEnd::Kind::Interrupted;
      killed = true;
      break;
    }
    if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) outputOpen = readOutput();
    if (fds[1].revents & POLLIN) break;
    if (exitFd.Get() < 0 && ::waitpid(child, &status, WNOHANG) == child) {
      reaped = true;
      break;
    }
    if (Clock::now() >= deadline) {
      end.kind = ProgramEnd::Kind::TimedOut;
      killed = true;
      break;
    }
  }
  // The group's id stays the child's until the child is reaped: never killed after that.
  if (killed && !reaped) ::kill(-child, SIGKILL);
  if (!reaped) status = WaitFor(child);
  ReapOrphans(killed);
  if (outputOpen) readOutput();
  lines.Finish();

  if (killed) return end;
  if (WIFSIGNALED(status)) {
    const char* name = ::sigdescr_np(WTERMSIG(status));
    return {ProgramEnd::Kind::Signalled, WTERMSIG(status), name ? name : ""};
  }
  return {ProgramEnd::Kind::Exited, WEXITSTATUS(status), {}};
}

}  // namespace platform
