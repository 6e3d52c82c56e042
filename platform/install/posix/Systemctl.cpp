#include "platform/install/posix/Systemctl.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/base/OSError.h"
#include "platform/base/posix/UniqueFd.h"
#include "platform/program/posix/Spawn.h"

extern char** environ;

namespace platform::posix {

namespace {

const char* SystemctlPath() {
  for (const char* path : {"/usr/bin/systemctl", "/bin/systemctl"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return nullptr;
}

// What systemctl said on stderr, its lines ended with CR LF as in every message of ours.
std::string Complaint(const std::string& text) {
  std::string lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines += "\r\n" + text.substr(start, end - start);
    start = end + 1;
  }
  return lines;
}

}  // namespace

bool SystemdReachable() {
  return access("/run/systemd/system", F_OK) == 0 && SystemctlPath() != nullptr;
}

void RunSystemctl(const std::vector<std::string>& arguments) {
  const char* systemctl = SystemctlPath();
  if (systemctl == nullptr) RaiseLastOSError(ENOENT);
  std::vector<std::string> words{systemctl};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) < 0) RaiseLastOSError();
  UniqueFd reading(pipeEnds[0]), writing(pipeEnds[1]);
  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, writing.Get(), 2);
  pid_t child = 0;
  int spawned = posix_spawn(&child, systemctl, &setup.actions, nullptr, argv.data(), environ);
  writing.Reset();  // the child's copy alone keeps the pipe open: the read ends when it exits
  std::string said;
  char buffer[512];
  for (;;) {
    ssize_t n = read(reading.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (said.size() < 4096) said.append(buffer, static_cast<std::size_t>(n));
  }
  reading.Reset();
  if (spawned != 0) RaiseLastOSError(spawned);
  int status = WaitFor(child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;

  std::string step = "systemctl";
  for (const std::string& argument : arguments) step += " " + argument;
  std::string how = WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                      : "signal " + std::to_string(WTERMSIG(status));
  throw EOSError(step + " failed with " + how + Complaint(said), 0);
}

}  // namespace platform::posix
