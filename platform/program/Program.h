#pragma once
// Starting a program of the operator's own and waiting for it, never through a shell that could
// read more into its path: the program alone as its argument list, an environment built
// explicitly, standard input empty, its output read line by line, and a time limit.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ProgramLaunch {
  // A path that is not absolute is taken from workingFolder (no search path).
  std::string program;
  std::string workingFolder;
  // Added to the process's own environment; one of the same name there is replaced. The
  // service manager's variables (Linux: NOTIFY_SOCKET, LISTEN_*, WATCHDOG_*) are not passed on.
  std::vector<std::pair<std::string, std::string>> variables;
};

struct ProgramEnd {
  enum class Kind {
    Exited,       // code: the exit status
    Signalled,    // code: the signal's number, text: its name (Linux only)
    TimedOut,     // killed at the time limit
    Interrupted,  // killed by Interrupt, or not started after it
    NotStarted,   // text: why, in the system's words
  };
  Kind kind = Kind::NotStarted;
  std::int64_t code = 0;
  std::string text;
};

// One line of the program's output (standard output and standard error together, in the order
// written), without its line end; a longer line comes in parts. False when no more are wanted:
// the rest of the output is then not read, and the pipe is closed (a program that goes on
// writing gets a broken pipe), so that a program that writes without end costs no processor.
using OutputLine = std::function<bool(const std::string& line)>;

// Runs programs one at a time on the calling thread. Linux: posix_spawn in a process group of its
// own, which a kill ends as a whole, and the process the child subreaper of what the programs
// leave behind: a kill also ends a child that left the group (setsid), and one that ended is
// reaped, so a process with a runner starts no children of its own meanwhile. Windows:
// CreateProcessA in a job object, which a kill ends as a whole, a .cmd or .bat through cmd.exe
// /c.
class ProgramRunner {
 public:
  ProgramRunner();
  ~ProgramRunner();
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  // Starts the program and returns when it has ended: by itself, killed after timeLimit, or
  // killed by Interrupt. onLine gets its output as it comes, on this thread. Output still held
  // open by what the program left running is not waited for once the program itself has ended.
  ProgramEnd Run(const ProgramLaunch& launch, std::chrono::milliseconds timeLimit,
                 const OutputLine& onLine);

  // From any thread: kills the program that runs now, and every later Run returns Interrupted
  // without starting one.
  void Interrupt() noexcept;

  struct Native;

 private:
  std::unique_ptr<Native> native_;
};

}  // namespace platform
