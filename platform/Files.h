#pragma once
// Files as the log writer uses them: opened with no sharing, released by their owner, and the
// few whole-file verbs around them. Failures are reported by results, never by exceptions.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// An open file, closed when its owner lets go of it.
class File {
 public:
  File() = default;
  explicit File(std::intptr_t handle) : handle_(handle) {}
  File(File&& other) noexcept : handle_(other.Release()) {}
  File& operator=(File&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.Release();
    }
    return *this;
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { Close(); }

  bool IsOpen() const { return handle_ != kNoHandle; }
  void Close();

  // Size in bytes, or -1 when it cannot be taken.
  std::int64_t Size() const;
  bool Seek(std::int64_t position);
  // Moves to the end; the new position, which is the size, or -1 on failure. Cheaper than Size()
  // right after a write on Linux.
  std::int64_t SeekEnd();
  // Bytes actually transferred (0 on failure or at the end).
  std::size_t Read(void* buffer, std::size_t count);
  std::size_t Write(const void* buffer, std::size_t count);

 private:
  static constexpr std::intptr_t kNoHandle = -1;
  std::intptr_t Release() noexcept {
    std::intptr_t handle = handle_;
    handle_ = kNoHandle;
    return handle;
  }
  std::intptr_t handle_ = kNoHandle;
};

// Opens path for reading and writing, creating it empty when it is missing, with no sharing:
// while it is open our other opens of it fail, and it fails while anybody holds it so.
// Not open on failure (a folder of that name, a missing folder, no access, held elsewhere).
File OpenShareNone(const std::string& path);

// Opens an existing file for reading, with no sharing; not open on failure.
File OpenReadShareNone(const std::string& path);

// Creates path empty for reading and writing, with no sharing, overwriting an older regular file
// of ours but never following a link or reusing anything else there; not open on failure.
File CreateOwnFile(const std::string& path);

// True when a file (not a folder) of that name exists.
bool FileExists(const std::string& path);

// Deletes a file; false on failure.
bool RemoveFile(const std::string& path);

// Renames within one folder; fails, leaving both names alone, when a file of the new name exists.
bool RenameNoReplace(const std::string& from, const std::string& to);

// The temporary folder with its trailing delimiter, queried anew on every call; empty on failure.
std::string TempFolder();

}  // namespace platform
