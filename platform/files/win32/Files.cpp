#include "platform/files/Files.h"

#include <windows.h>

#include "platform/base/win32/HandleOwners.h"
#include "platform/files/common/RandomLetters.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

File Wrap(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return File();
  return File(reinterpret_cast<std::intptr_t>(handle));
}

// Transfers in pieces a DWORD can count.
constexpr std::size_t kMaxPiece = 1u << 30;

// True for a plain disk file that is no reparse point (symbolic link, junction) and no folder.
bool PlainDiskFile(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  constexpr DWORD kRefused = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
  return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & kRefused) == 0;
}

// The log, opened with access and disposition and kept only when it is a plain disk file (and,
// with own, one with no second name, which would have our lines appended to another's file): a
// reparse point at the path is opened itself, never followed, and then refused.
File OpenLogFile(const std::string& path, DWORD access, DWORD disposition, std::int64_t* size,
                 bool own) {
  HANDLE handle = CreateFileA(path.c_str(), access, 0, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  File file = Wrap(handle);
  if (!file.IsOpen()) return file;
  BY_HANDLE_FILE_INFORMATION info;
  if (!PlainDiskFile(handle, info) || (own && info.nNumberOfLinks != 1)) {
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return File();
  }
  std::int64_t found = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  if (size != nullptr) *size = found;
  return file;
}

}  // namespace

bool File::Seek(std::int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return IsOpen() && SetFilePointerEx(Handle(NativeHandle()), to, nullptr, FILE_BEGIN);
}

bool File::Truncate(std::int64_t size) {
  return Seek(size) && SetEndOfFile(Handle(NativeHandle()));
}

std::size_t File::Read(void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (IsOpen() && done < count) {
    DWORD n = 0;
    DWORD piece = static_cast<DWORD>(std::min(count - done, kMaxPiece));
    if (!ReadFile(Handle(NativeHandle()), static_cast<char*>(buffer) + done, piece, &n, nullptr) ||
        n == 0) {
      break;
    }
    done += n;
  }
  return done;
}

std::size_t File::Write(const void* buffer, std::size_t count) {
  std::size_t done = 0;
  while (IsOpen() && done < count) {
    DWORD n = 0;
    DWORD piece = static_cast<DWORD>(std::min(count - done, kMaxPiece));
    if (!WriteFile(Handle(NativeHandle()), static_cast<const char*>(buffer) + done, piece, &n,
                   nullptr) ||
        n == 0) {
      break;
    }
    done += n;
  }
  return done;
}

File OpenShareNone(const std::string& path, std::int64_t* size) {
  std::int64_t found = 0;
  File file = OpenLogFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, &found, true);
  // Writes go to the end.
  if (!file.IsOpen() || !file.Seek(found)) return File();
  if (size != nullptr) *size = found;
  return file;
}

File OpenReadShareNone(const std::string& path, std::int64_t* size) {
  return OpenLogFile(path, GENERIC_READ, OPEN_EXISTING, size, false);
}

File OpenToReadShareNone(const std::string& path, std::int64_t* size) {
  File file = OpenShareNone(path, size);
  DWORD error = GetLastError();
  if (file.IsOpen() || (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT)) return file;
  return OpenReadShareNone(path, size);
}

File CreateOwnFile(const std::string& path) {
  // A reparse point (symbolic link, junction) planted at the path is opened itself, not
  // followed, and then refused, as is anything but a plain disk file with one name.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  File file = Wrap(handle);
  if (!file.IsOpen()) return file;
  BY_HANDLE_FILE_INFORMATION info;
  if (!PlainDiskFile(handle, info) || info.nNumberOfLinks != 1) {
    SetLastError(ERROR_ACCESS_DENIED);
    return File();
  }
  if (!SetEndOfFile(handle)) return File();
  return file;
}

File CreateNewFileFor(const std::string& path, const File& source) {
  if (!source.IsOpen()) return File();
  // CREATE_NEW fails at whatever is at the path, a reparse point too.
  return Wrap(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

FileIdentity IdentityOf(const File& file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.IsOpen() || !GetFileInformationByHandle(Handle(file.NativeHandle()), &info)) return {};
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool RemoveFileIfSame(const std::string& path, const FileIdentity& identity) {
  FileIdentity found;
  {
    // The name itself, never what a reparse point there leads to; held for no longer than a look.
    File file = Wrap(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.IsOpen() || !PlainDiskFile(Handle(file.NativeHandle()), info)) return false;
    found = IdentityOf(file);
  }
  return found == identity && DeleteFileA(path.c_str()) != 0;
}

File CreateScratchFile(const std::string& folder, const std::string& prefix) {
  // Created new with a name nobody could foresee, shared with nobody, and deleted by the system
  // when the last handle goes, also when the process is ended.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string path = folder + prefix + RandomLetters(12) + ".tmp";
    HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    return Wrap(handle);
  }
  return File();
}

bool NamesNoFile(const std::string& path) {
  // What the name leads to, opened for its attributes only (a pipe or device is not read).
  win32::UniqueHandle handle(
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle) return false;
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileType(handle.Get()) != FILE_TYPE_DISK ||
         !GetFileInformationByHandle(handle.Get(), &info) ||
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool RenameNoReplace(const std::string& from, const std::string& to) {
  return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool RenameReplace(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::string TempFolder() {
  // The system's buffer of 199 characters, and a larger one for a longer folder.
  std::vector<char> buffer(199);
  DWORD n = GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
  if (n >= buffer.size()) {
    buffer.resize(n + 1);
    n = GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n >= buffer.size()) return std::string();
  }
  return std::string(buffer.data(), n);
}

}  // namespace platform
