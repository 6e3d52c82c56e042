#pragma once
// Files read while others write, rename or delete them: how the report reads a log without
// taking it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/NativeHandle.h"
#include "platform/files/FileIdentity.h"

namespace platform {

class SharedReadFile {
 public:
  SharedReadFile() = default;
  SharedReadFile(const SharedReadFile&) = delete;
  SharedReadFile& operator=(const SharedReadFile&) = delete;

  // Opens an existing file for reading, sharing it with every other open; the file stays
  // readable to its end when it is renamed meanwhile. Never waits: a FIFO, a device, a folder or
  // anything else that is no regular file is refused. With Links::Refuse a link at the path (a
  // symbolic link, on Windows any reparse point) is refused too, never followed. False with the
  // reason.
  enum class Links { Follow, Refuse };
  bool Open(const std::string& path, std::string& error, Links links = Links::Follow);
  void Close() { handle_.Reset(); }
  bool IsOpen() const { return static_cast<bool>(handle_); }

  // Reads up to count bytes: the number read, 0 at the end, -1 with the reason on failure.
  std::int64_t Read(void* buffer, std::size_t count, std::string& error);
  // Moves to position bytes from the start; false on failure.
  bool Seek(std::uint64_t position);
  const FileIdentity& Identity() const { return identity_; }

 private:
  NativeHandle handle_;
  FileIdentity identity_;
};

}  // namespace platform
