#pragma once
// A log writer that appends lines to one plain-text file, opening and closing it for every line,
// and renames the file aside once it has reached 5,000,000 bytes. Also the tail reader, the copy
// of the log in the temporary folder, and the viewer that shows the tail and every new line.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/base/Exception.h"
#include "platform/base/TObject.h"
#include "platform/files/Files.h"
#include "platform/files/LocalClock.h"
#include "platform/ui/ViewerWindow.h"

// The viewer window and its text area belong to the window layer, not to the logger.
using CloseAction = platform::CloseAction;
using TForm = platform::ViewerWindow;
using TMemo = platform::ViewerTextArea;

// The stream errors of the log copy: "Cannot open file %s", "Cannot create file %s",
// "Stream read error", "Stream write error".
QP_DECLARE_EXCEPTION(EStreamError, Exception);
QP_DECLARE_EXCEPTION(EFOpenError, EStreamError);
QP_DECLARE_EXCEPTION(EFCreateError, EStreamError);
QP_DECLARE_EXCEPTION(EReadError, EStreamError);
QP_DECLARE_EXCEPTION(EWriteError, EStreamError);

// Where a logger takes the local date and time from; tests fix it.
using LocalClock = std::function<platform::LocalDateTime()>;

// Every public operation holds guard_ for its whole length, and nothing else guards a logger: its
// owner destroys it only once no other thread can begin a call (the service empties
// ServiceLogger under TickGuard after disarming the timer; the viewer program ends its follower
// first). A call still under way is waited for, as the destructor takes guard_ too. A shown
// viewer window may outlive its logger; the logger is then destroyed on the viewer thread, and
// the window's close handler no longer reaches it.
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
  // Copies the whole log into the temporary folder; its path, or empty when there is no log. The
  // copy is a new file of this logger's own, created where nothing is yet: at the copy's name,
  // or, when that is taken, at that name with a suffix of its own before ".txt". Nobody may read
  // it whom the log keeps out. A later copy takes the place of the older one.
  virtual std::string MakeCopy();
  // Sets the log path and the copy's name ("~" + the log's file name + ".txt").
  virtual void SetLogFileName(const std::string& path);
  // Write one line (CR LF is added); WriteLine only while WriteEnabled is set. Mirror asks for
  // the line to be added to a shown viewer.
  virtual void WriteLine(const std::string& line, bool mirror);
  virtual void WriteLineAlways(const std::string& line, bool mirror);
  // Deletes the copy that this logger made, if it is still there; anything else at its name is
  // left alone. The result is not examined.
  virtual void DeleteCopy();
  // The viewer window's close handler.
  virtual void ViewerClose(TForm* sender, CloseAction& action);
  // The last MaxLines - 1 lines of the log (or the whole of a shorter one, without its final
  // CR LF), as a viewer shows them (ShownText: NUL runs end a line, very long lines are cut);
  // returns the log's size, or 0 when nothing was read.
  virtual std::int32_t ReadTail(std::string& text);
  // MakeCopy, then the shell's "open" verb on the copy.
  virtual void OpenCopy();
  // Creates and shows the viewer, or gives the shown viewer the focus.
  virtual void ShowViewer();

 protected:
  // The local date and time for stamps and rotated names.
  platform::LocalDateTime Now() const { return clock_(); }

  // Held by every public operation; the operations call the cores (...Locked), which take
  // nothing. Recursive, as ShowViewer reads the tail through the public (virtual) ReadTail.
  using Hold = std::lock_guard<std::recursive_mutex>;
  std::recursive_mutex guard_;

  // The cores of OpenLog, CloseLog and MakeCopy, with guard_ held. A log opened for reading
  // only is opened so when the system refuses it for writing for lack of access.
  enum class OpenFor { Writing, Reading };
  bool OpenLogLocked(OpenFor purpose);
  void CloseLogLocked();
  std::string MakeCopyLocked();
  // The write cycle of WriteLine (or, with always, of WriteLineAlways) with guard_ held. Line is
  // a buffer of the caller's that gets its CR LF here.
  void WriteLineLocked(std::string& line, bool mirror, bool always);

  platform::File LogStream;  // open only from OpenLog to CloseLog
  // The open log's size, taken by OpenLog and counted on by the bytes written since: nobody else
  // can write while we hold it, and a second size query per line is a system call spared.
  std::int64_t logSize_ = -1;
  std::string LogFileName;   // empty: no log
  std::string CopyFileName;  // file name of the copy, no folder
  std::int32_t MaxLines = 200;
  bool WriteEnabled = false;
  TForm* ViewerForm = nullptr;  // the viewer while ViewerOpen; not owned
  TMemo* ViewerMemo = nullptr;
  bool ViewerOpen = false;

 private:
  // Step 1 of the write cycle: adds the line, without terminator, to the shown viewer
  // (LogViewer.cpp).
  void MirrorLine(const std::string& line);
  // Leaves a shown viewer, which outlives the logger, a close handler of its own
  // (LogViewer.cpp); called by the destructor.
  void DetachViewer();
  // Steps 3 to 5 of the write cycle: open, append the terminated line, close.
  void WriteCycle(const std::string& terminated);
  void RemoveCopy();
  std::string CopyPath() const;
  // The new file for the copy of log, at path or at a name of its own beside it.
  platform::File CreateCopy(const platform::File& log, std::string& path) const;

  // The copy this logger made, while it may still be there.
  std::string copyPath_;
  platform::FileIdentity copyIdentity_;

  LocalClock clock_;
  // The line of WriteLine and WriteLineAlways with its CR LF; kept so that a line costs no
  // allocation.
  std::string lineBuffer_;
};
