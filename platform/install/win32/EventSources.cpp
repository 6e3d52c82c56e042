#include "platform/install/win32/EventSources.h"

#include <windows.h>

#include "platform/base/OSError.h"
#include "platform/base/win32/HandleOwners.h"

namespace platform {
namespace {

constexpr const char* kApplicationLog =
    "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application";

std::string SourceKey(const std::string& name) {
  return std::string(kApplicationLog) + "\\" + name;
}

// Writes one source's values; returns whether it made the key, or raises.
bool WriteSource(const std::string& name, const std::string& messageFile) {
  HKEY opened = nullptr;
  DWORD disposition = 0;
  LONG error =
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, SourceKey(name).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened, &disposition);
  if (error != ERROR_SUCCESS) RaiseLastOSError(static_cast<int>(error));
  win32::UniqueKey key(opened);
  bool created = disposition == REG_CREATED_NEW_KEY;
  const DWORD types = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
  error = RegSetValueExA(key.Get(), "EventMessageFile", 0, REG_EXPAND_SZ,
                         reinterpret_cast<const BYTE*>(messageFile.c_str()),
                         static_cast<DWORD>(messageFile.size() + 1));
  if (error == ERROR_SUCCESS) {
    error = RegSetValueExA(key.Get(), "TypesSupported", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&types), sizeof types);
  }
  if (error != ERROR_SUCCESS) {
    key.Reset();
    if (created) RegDeleteKeyA(HKEY_LOCAL_MACHINE, SourceKey(name).c_str());
    RaiseLastOSError(static_cast<int>(error));
  }
  return created;
}

}  // namespace

void RegisterEventSources(const std::vector<std::string>& names, const std::string& messageFile) {
  std::vector<std::string> created;
  try {
    for (const std::string& name : names) {
      if (WriteSource(name, messageFile)) created.push_back(name);
    }
  } catch (...) {
    // A key that was there before stays; only the keys this call made go.
    for (const std::string& name : created)
      RegDeleteKeyA(HKEY_LOCAL_MACHINE, SourceKey(name).c_str());
    throw;
  }
}

void UnregisterEventSources(const std::vector<std::string>& names) {
  LONG failure = ERROR_SUCCESS;
  for (const std::string& name : names) {
    LONG error = RegDeleteKeyA(HKEY_LOCAL_MACHINE, SourceKey(name).c_str());
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && failure == ERROR_SUCCESS)
      failure = error;
  }
  if (failure != ERROR_SUCCESS) RaiseLastOSError(static_cast<int>(failure));
}

}  // namespace platform
