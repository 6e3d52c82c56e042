// What the tests need to see of the event sources that /install registers, as an event viewer
// sees them:
//   eventsource show <source>     prints the source's values, one "NAME : TYPE value" a line
//   eventsource format <source>   formats messages 0 (errors), 1 (host down) and 2 (host up) of
//                                 the source's message file with each text the service writes
//                                 as the entry's one string, as a viewer does; prints each text
//                                 that does not come back exactly
//   eventsource lock <source>     makes the source's key one that nobody may write, so that an
//                                 install cannot register it
// Exits 0 on success; else prints the failed call with its error code and exits 1.
#include <windows.h>

#include <sddl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/win32/HandleOwners.h"

namespace {

const std::string kApplicationLog = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";

using Key = platform::win32::UniqueKey;

int Fail(const char* call, DWORD error) {
  std::printf("%s failed: %lu\n", call, error);
  return 1;
}

const char* TypeName(DWORD type) {
  switch (type) {
    case REG_SZ:
      return "REG_SZ";
    case REG_EXPAND_SZ:
      return "REG_EXPAND_SZ";
    case REG_DWORD:
      return "REG_DWORD";
    default:
      return "OTHER";
  }
}

// Every value of the key, as text.
int Show(HKEY key) {
  char name[256];
  BYTE data[2048];
  for (DWORD i = 0;; ++i) {
    DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type = 0;
    LONG error = RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize);
    if (error == ERROR_NO_MORE_ITEMS) return 0;
    if (error != ERROR_SUCCESS) return Fail("RegEnumValueA", error);
    if (type == REG_DWORD) {
      DWORD value;
      std::memcpy(&value, data, sizeof value);
      std::printf("%s : %s %lu\n", name, TypeName(type), value);
    } else {
      data[dataSize] = 0;
      std::printf("%s : %s %s\n", name, TypeName(type), reinterpret_cast<char*>(data));
    }
  }
}

// The texts of the entries the service writes, and the forms a text can take: CR LF inside
// (system error texts), what reads as inserts or escapes, bytes of the ANSI code page above 127,
// the longest host name and more.
const std::string kEntryTexts[] = {
    "Service failed on start: Not enough timers available",
    "System Error.  Code: 1063.\r\nThe service process could not connect.",
    "100% %1 %2 %% %n %0 %!s! %\\ %. \"quoted\"",
    "Odesilam \xe9\xe8 \xa7",
    std::string(3000, 'h') + ".",
    "The host 192.0.2.10 is down: no echo since 2026-12-20T16:11:37+01:00, 3 ticks in a row.",
    "The host 192.0.2.10 is up again, after 1 h 2 min 5 s down.",
};

int Format(HKEY key) {
  char file[MAX_PATH], expanded[MAX_PATH];
  DWORD size = sizeof file;
  LONG error =
      RegGetValueA(key, nullptr, "EventMessageFile",
                   RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, file, &size);
  if (error != ERROR_SUCCESS) return Fail("RegGetValueA", error);
  if (ExpandEnvironmentStringsA(file, expanded, sizeof expanded) == 0)
    return Fail("ExpandEnvironmentStringsA", GetLastError());
  platform::win32::UniqueModule module(LoadLibraryExA(expanded, nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) return Fail("LoadLibraryExA", GetLastError());
  int differ = 0;
  for (DWORD id = 0; id <= 2; ++id) {
    for (const std::string& text : kEntryTexts) {
      DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>(text.c_str())};
      char* formatted = nullptr;
      DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                   FORMAT_MESSAGE_ARGUMENT_ARRAY,
                               module.Get(), id, 0, reinterpret_cast<char*>(&formatted), 0,
                               reinterpret_cast<va_list*>(arguments));
      if (n == 0) return Fail("FormatMessageA", GetLastError());
      std::string result(formatted, n);
      LocalFree(formatted);
      if (result != text) {
        std::printf("message %lu: [%s] came back as [%s]\n", id, text.c_str(), result.c_str());
        ++differ;
      }
    }
  }
  return differ == 0 ? 0 : 1;
}

// Nobody may write the key: everyone may only read it.
int Lock(const std::string& source) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                            &descriptor, nullptr))
    return Fail("ConvertStringSecurityDescriptorToSecurityDescriptorA", GetLastError());
  HKEY opened = nullptr;
  LONG error = RegCreateKeyExA(HKEY_LOCAL_MACHINE, (kApplicationLog + source).c_str(), 0, nullptr,
                               REG_OPTION_NON_VOLATILE, WRITE_DAC, nullptr, &opened, nullptr);
  if (error == ERROR_SUCCESS) {
    Key key(opened);
    error = RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor);
  }
  LocalFree(descriptor);
  return error == ERROR_SUCCESS ? 0 : Fail("RegSetKeySecurity", error);
}

}  // namespace

int main(int argc, char** argv) {
  std::string verb = argc == 3 ? argv[1] : "";
  if (verb == "lock") return Lock(argv[2]);
  if (verb != "show" && verb != "format") {
    std::printf("usage: eventsource show|format|lock <source>\n");
    return 2;
  }
  HKEY opened = nullptr;
  LONG error =
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kApplicationLog + argv[2]).c_str(), 0, KEY_READ, &opened);
  if (error != ERROR_SUCCESS) return Fail("RegOpenKeyExA", error);
  Key key(opened);
  return verb == "show" ? Show(key.Get()) : Format(key.Get());
}
