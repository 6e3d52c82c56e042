#pragma once
// Runs a step as another user than the test's (nobody), in a child process, for what another
// user plants or may not do. POSIX only.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

constexpr uid_t kNobody = 65534;

// The step's result (0 for success, as it chooses), or -1 when the child could not become nobody
// or did not end by itself. The step runs in the child alone: it reports by its result only.
inline int AsNobody(const std::function<int()>& step) {
  pid_t child = fork();
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(255);
    _exit(step());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 255) {
    return -1;
  }
  return WEXITSTATUS(status);
}
