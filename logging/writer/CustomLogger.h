#pragma once
// A log writer that appends lines to one plain-text file, opening and closing it for every line,
// and renames the file aside once it has reached 5,000,000 bytes. It knows no window: a viewer
// takes the lines written with mirror set through the LineMirror it gives the logger, and the
// tail and the copy of the log come with the readers (logging/readers/WithReaders.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/TObject.h"
#include "platform/files/Files.h"
#include "platform/files/LocalClock.h"

// Where a logger takes the local date and time from; tests fix it.
using LocalClock = std::function<platform::LocalDateTime()>;

// Where the lines written with mirror set go besides the file: a shown viewer. Called with the
// logger's lock held.
class LineMirror {
 public:
  virtual ~LineMirror() = default;
  // The line without its CR LF.
  virtual void MirrorLine(const std::string& line) = 0;
};

// A copy of the log in the temporary folder that a logger made (logging/readers/LogCopy.h).
struct MadeCopy {
  std::string path;  // empty: none
  platform::FileIdentity identity;
  // Removes the file if it is still the one made; anything else at its name is left alone. The
  // result is not examined.
  void Remove();
};

// Every public operation holds guard_ for its whole length, and nothing else guards a logger: its
// owner destroys it only once no other thread can begin a call (the service empties
// ServiceLogger under TickGuard after disarming the timer; the viewer program ends its follower
// first). A call still under way is waited for, as the destructor takes guard_ too.
class TCustomLogger : public TObject {
 public:
  // Does not touch the file system; WriteEnabled stays false.
  explicit TCustomLogger(const std::string& logPath);
  TCustomLogger(const std::string& logPath, LocalClock clock);
  ~TCustomLogger() override;  // deletes the copy
  TCustomLogger(const TCustomLogger&) = delete;
  TCustomLogger& operator=(const TCustomLogger&) = delete;

  // True when the log is open and positioned at its end; creates an empty log when none exists.
  virtual bool OpenLog();
  // Releases the log and, at 5,000,000 bytes or more, renames it aside.
  virtual void CloseLog();
  // Sets the log path and the copy's name ("~" + the log's file name + ".txt").
  virtual void SetLogFileName(const std::string& path);
  // Write one line (CR LF is added); WriteLine only while WriteEnabled is set. Mirror asks for
  // the line to be added to a shown viewer.
  virtual void WriteLine(const std::string& line, bool mirror);
  virtual void WriteLineAlways(const std::string& line, bool mirror);
  // Deletes the copy that this logger made, if it is still there; anything else at its name is
  // left alone. The result is not examined.
  virtual void DeleteCopy();

 protected:
  // The local date and time for stamps and rotated names.
  platform::LocalDateTime Now() const { return clock_(); }

  // Held by every public operation; the operations call the cores (...Locked), which take
  // nothing.
  using Hold = std::lock_guard<std::mutex>;
  std::mutex guard_;

  // The cores of OpenLog and CloseLog, with guard_ held. A log opened for reading only is opened
  // so when the system refuses it for writing for lack of access.
  enum class OpenFor { Writing, Reading };
  bool OpenLogLocked(OpenFor purpose);
  void CloseLogLocked();
  // The write cycle of WriteLine (or, with always, of WriteLineAlways) with guard_ held. Line is
  // a buffer of the caller's that gets its CR LF here.
  void WriteLineLocked(std::string& line, bool mirror, bool always);

  platform::File LogStream;  // open only from OpenLog to CloseLog
  // The open log's size, taken by OpenLog and counted on by the bytes written since: nobody else
  // can write while we hold it, and a second size query per line is a system call spared.
  std::int64_t logSize_ = -1;
  std::string LogFileName;   // empty: no log
  std::string CopyFileName;  // file name of the copy, no folder
  bool WriteEnabled = false;
  // Set by a viewer (with guard_ held) and kept to the logger's end, so that it takes the last
  // line too (a TLogger's closing line, written after the viewer's own part of the logger is
  // gone).
  std::unique_ptr<LineMirror> mirror_;
  // The copy that the readers made of the log for this logger, while it may still be there: the
  // logger removes it when it goes, and only it.
  MadeCopy copy_;

 private:
  // Steps 3 to 5 of the write cycle: open, append the terminated line, close.
  void WriteCycle(const std::string& terminated);

  LocalClock clock_;
  // The line of WriteLine and WriteLineAlways with its CR LF; kept so that a line costs no
  // allocation.
  std::string lineBuffer_;
};
