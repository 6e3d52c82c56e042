#pragma once
// A logger of the writer's (TCustomLogger, TLogger) with the readers' operations: the tail of its
// log for a viewer and the copy for the shell's editor. They hold the logger's lock like its own
// operations, so that they meet its write cycles one at a time; the tail takes the log as a write
// cycle does and, like one, moves a full log aside when it releases it.
#include <cstdint>
#include <string>

#include "logging/readers/LogCopy.h"
#include "logging/readers/LogTail.h"
#include "platform/base/ScopeExit.h"
#include "platform/files/Files.h"
#include "platform/ui/ShellOpen.h"

template <class Logger>
class WithReaders : public Logger {
 public:
  using Logger::Logger;

  // Copies the whole log into the temporary folder; its path, or empty when there is no log. The
  // copy is a new file of this logger's own, created where nothing is yet: at the copy's name,
  // or, when that is taken, at that name with a suffix of its own before ".txt". Nobody may read
  // it whom the log keeps out. A later copy takes the place of the older one.
  virtual std::string MakeCopy() {
    typename Logger::Hold held(this->guard_);
    return MakeCopyLocked();
  }
  // The last MaxLines - 1 lines of the log (or the whole of a shorter one, without its final
  // CR LF), as a viewer shows them; returns the log's size, or 0 when nothing was read.
  virtual std::int32_t ReadTail(std::string& text) {
    typename Logger::Hold held(this->guard_);
    return ReadTailLocked(text);
  }
  // MakeCopy, then the shell's "open" verb on the copy.
  virtual void OpenCopy() {
    typename Logger::Hold held(this->guard_);
    std::string path = MakeCopyLocked();
    if (!path.empty()) platform::ShellOpen(path);
  }

 protected:
  std::string MakeCopyLocked() {
    return CopyLog(this->LogFileName, platform::TempFolder(), this->CopyFileName, this->copy_);
  }
  // The core of ReadTail, with the lock held.
  virtual std::int32_t ReadTailLocked(std::string& text) {
    if (!this->OpenLogLocked(Logger::OpenFor::Reading)) return 0;
    platform::ScopeExit close([this] { this->CloseLogLocked(); });
    // The size that the open took: nobody can write while we hold the log.
    return ReadLogTail(this->LogStream, this->logSize_, MaxLines, text);
  }

  std::int32_t MaxLines = 200;  // the tail's limit of CRs
};
