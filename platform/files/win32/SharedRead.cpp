#include "platform/files/SharedRead.h"

#include <windows.h>

#include "platform/base/OSError.h"
#include "platform/base/win32/HandleOwners.h"
#include "platform/files/win32/WidePath.h"

namespace platform {
namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The writer holds the log for one line at a time: an open refused for that is tried again.
constexpr int kTries = 100;
constexpr DWORD kPauseMs = 10;

}  // namespace

bool SharedReadFile::Open(const std::string& path, std::string& error, Links links) {
  Close();
  std::wstring wide = WidePath(path);
  win32::UniqueHandle handle;
  // A reparse point to be refused is opened itself, never followed.
  DWORD reparse = links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
  DWORD refused = FILE_ATTRIBUTE_DIRECTORY | (reparse != 0 ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
  for (int i = 0; i < kTries; ++i) {
    handle.Reset(CreateFileW(wide.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | reparse, nullptr));
    if (handle || GetLastError() != ERROR_SHARING_VIOLATION) break;
    Sleep(kPauseMs);
  }
  if (!handle) {
    error = SystemErrorText(static_cast<int>(GetLastError()));
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle.Get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle.Get(), &info) || (info.dwFileAttributes & refused) != 0) {
    error = "not a regular file";
    return false;
  }
  handle_.Reset(reinterpret_cast<std::intptr_t>(handle.Release()));
  identity_ = {info.dwVolumeSerialNumber,
               (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

bool SharedReadFile::Seek(std::uint64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(position);
  return IsOpen() && SetFilePointerEx(Handle(handle_.Get()), to, nullptr, FILE_BEGIN);
}

std::int64_t SharedReadFile::Read(void* buffer, std::size_t count, std::string& error) {
  DWORD n = 0;
  DWORD piece = static_cast<DWORD>(count < (1u << 30) ? count : (1u << 30));
  if (!ReadFile(Handle(handle_.Get()), buffer, piece, &n, nullptr)) {
    error = SystemErrorText(static_cast<int>(GetLastError()));
    return -1;
  }
  return n;
}

}  // namespace platform
