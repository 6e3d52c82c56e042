/*
 * Starts ping as a child process on construction, then terminates and reaps it on destruction;
 * pid_ is the only state, positive once a child was started and -1 when spawning failed.
 */
#pragma once
// Another process on the machine pinging a host until the test ends: iputils ping, quiet.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

class NeighbourPing {
 public:
  explicit NeighbourPing(const char* host) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The -w 60 ends ping after 60 seconds even if the destructor never runs.
    char* argv[] = {const_cast<char*>("ping"), const_cast<char*>("-q"),
                    const_cast<char*>("-i"),   const_cast<char*>("0.05"),
                    const_cast<char*>("-w"),   const_cast<char*>("60"),
                    const_cast<char*>(host),   nullptr};
    if (posix_spawnp(&pid_, "ping", &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~NeighbourPing() {
    // Without this guard a failed spawn would lead to kill(-1, SIGTERM), which signals every
    // process the caller is permitted to signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  NeighbourPing(const NeighbourPing&) = delete;
  NeighbourPing& operator=(const NeighbourPing&) = delete;
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};
