#include "platform/files/FileIdentity.h"

#include <windows.h>

#include "platform/base/win32/HandleOwners.h"
#include "platform/files/win32/WidePath.h"

namespace platform {

PathEntry EntryAt(const std::string& path, bool followLinks) {
  // No access to the data: the open conflicts with no other, not even one that shares nothing,
  // and a folder opens too (backup semantics) so that it can be told apart.
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  win32::UniqueHandle handle(CreateFileW(WidePath(path).c_str(), 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, flags, nullptr));
  if (!handle) return {};
  BY_HANDLE_FILE_INFORMATION info;
  bool known = GetFileInformationByHandle(handle.Get(), &info) != 0;
  bool disk = GetFileType(handle.Get()) == FILE_TYPE_DISK;
  handle.Reset();
  if (!known || !disk ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    return {PathEntry::Other, {}};
  return {PathEntry::Regular,
          {info.dwVolumeSerialNumber,
           (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow}};
}

}  // namespace platform
