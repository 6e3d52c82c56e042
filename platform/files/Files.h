#pragma once
// Files as the log writer uses them: opened with no sharing, released by their owner, and the
// few whole-file verbs around them. Failures are reported by results, never by exceptions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/NativeHandle.h"
#include "platform/files/FileIdentity.h"

namespace platform {

// An open file, closed when its owner lets go of it.
class File {
 public:
  File() = default;
  explicit File(std::intptr_t handle) : handle_(handle) {}

  bool IsOpen() const { return static_cast<bool>(handle_); }
  std::intptr_t NativeHandle() const { return handle_.Get(); }
  void Close() { handle_.Reset(); }

  bool Seek(std::int64_t position);
  // Cuts the file back to size bytes; the next write goes to the new end.
  bool Truncate(std::int64_t size);
  // Bytes actually transferred (0 on failure or at the end).
  std::size_t Read(void* buffer, std::size_t count);
  std::size_t Write(const void* buffer, std::size_t count);

 private:
  platform::NativeHandle handle_;
};

// The opens of the log. Each takes it with no sharing: while it is open our other opens of it
// fail, and it fails while anybody holds it so. Each opens only a regular file and never follows
// a link at the path (a symbolic link, on Windows any reparse point). Not open on failure (a
// folder or anything else of that name, a missing folder, no access, held elsewhere); else size,
// when asked for, receives the file's size.

// For reading and writing, creating the file empty when it is missing; writes go to its end.
// Only a file of ours alone is opened so: one with a second name (a hard link that would have our
// lines appended to the file it names) or, on Linux, one of another user's is refused (errno
// EMLINK or EPERM).
File OpenShareNone(const std::string& path, std::int64_t* size = nullptr);

// An existing file, for reading only.
File OpenReadShareNone(const std::string& path, std::int64_t* size = nullptr);

// For a reader of the log: OpenShareNone, or OpenReadShareNone when the system refuses that for
// lack of access (a log that the caller may read but not write).
File OpenToReadShareNone(const std::string& path, std::int64_t* size = nullptr);

// Creates path empty for reading and writing, with no sharing, overwriting an older regular file
// of ours but never following a link or reusing anything else there; not open on failure.
File CreateOwnFile(const std::string& path);

// Creates a new file at path for a copy of source (an open file), for reading and writing, with
// no sharing. It fails when anything exists at path (a link there is never followed). On Linux only
// its owner may read or write it, and nobody more than source lets: the owner's bits of source's
// mode, the rest taken away; on Windows it takes the rights of its folder (the temporary one of a
// user is that user's alone).
File CreateNewFileFor(const std::string& path, const File& source);

// Which file an open file is; all zero when that cannot be asked for.
FileIdentity IdentityOf(const File& file);

// Deletes the file at path only while it is still the one identified and, on Linux, ours (a link
// or anything else put there since is left alone, another user's file too, whatever number the
// file system gave it); false when it is not, or on failure.
bool RemoveFileIfSame(const std::string& path, const FileIdentity& identity);

// A scratch file in folder (with its trailing delimiter), its name prefix, random letters and
// ".tmp": created new, for its owner alone, with no name left that another process could open
// (on Windows one that nobody else may open, deleted when closed), and gone when it is closed or
// the process ends, however it ends. Not open on failure.
File CreateScratchFile(const std::string& folder, const std::string& prefix);

// True when path names what no file may replace or be written through: a folder, a FIFO, a
// device or a socket, or a symbolic link to one. False when nothing is there, a file, or a link
// to a file or to nothing.
bool NamesNoFile(const std::string& path);

// True when a file (not a folder) of that name exists.
bool FileExists(const std::string& path);

// Deletes a file; false on failure.
bool RemoveFile(const std::string& path);

// Renames within one folder; fails, leaving both names alone, when a file of the new name exists.
bool RenameNoReplace(const std::string& from, const std::string& to);

// Renames within one folder, replacing a file of the new name in one step, so that a reader sees
// either the old file or the new one whole (rename / MoveFileExA with MOVEFILE_REPLACE_EXISTING).
// False on failure, with both names left alone.
bool RenameReplace(const std::string& from, const std::string& to);

// The temporary folder with its trailing delimiter, queried anew on every call; empty on failure.
std::string TempFolder();

}  // namespace platform
