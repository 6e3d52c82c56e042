#include "platform/ui/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

void ShellOpen(const std::string& path) {
  // No shell reads the path; only a leading dash could still be taken for an option.
  std::string file = path.starts_with('-') ? "./" + path : path;
  char program[] = "xdg-open";
  char* argv[] = {program, file.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return;
  // The desktop's program may run for as long as the user keeps the file open: reap it aside.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace platform
