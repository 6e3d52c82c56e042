#include "platform/program/Program.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <type_traits>
#include <vector>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/base/OSError.h"
#include "platform/base/SameText.h"
#include "platform/base/win32/HandleOwners.h"
#include "platform/program/common/OutputLines.h"
#include "platform/program/common/ProgramPath.h"

namespace platform {

namespace {

using win32::UniqueHandle;

bool IsBatch(const std::string& path) {
  return path.size() > 4 && (SameTextAscii(path.substr(path.size() - 4), ".cmd") ||
                             SameTextAscii(path.substr(path.size() - 4), ".bat"));
}

// cmd.exe reads a quoted path literally except for these: % expands variables even inside
// quotes (and an expansion may close the quotes), a quote ends them, a line break ends the
// command. Such a path is refused, not escaped: cmd has no escape that holds in every case.
char CmdUnsafe(const std::string& path) {
  for (char c : path) {
    if (c == '%' || c == '"' || static_cast<unsigned char>(c) < 0x20) return c;
  }
  return 0;
}

// The process's environment block without the variables of the launch's names (compared as
// Windows compares them), then those; entries of the hidden "=C:" kind are kept as they are.
std::string EnvironmentBlock(const ProgramLaunch& launch) {
  std::string block;
  if (char* strings = GetEnvironmentStringsA()) {
    for (const char* entry = strings; *entry; entry += std::strlen(entry) + 1) {
      std::string_view text(entry);
      std::size_t equals = text.find('=', 1);
      bool replaced = false;
      for (const auto& [name, value] : launch.variables)
        replaced = replaced || (equals != std::string_view::npos &&
                                SameTextAscii(text.substr(0, equals), name));
      if (!replaced) block.append(text).push_back('\0');
    }
    FreeEnvironmentStringsA(strings);
  }
  for (const auto& [name, value] : launch.variables)
    block.append(name + "=" + value).push_back('\0');
  block.push_back('\0');
  return block;
}

// A pipe whose reading end this process waits on (overlapped) and whose writing end the
// program inherits as its standard output and error. A named pipe of a unique name, as an
// anonymous one cannot be waited on with a time limit.
bool MakeOutputPipe(UniqueHandle& reading, UniqueHandle& writing) {
  static std::atomic<unsigned> serial{0};
  std::string name = "\\\\.\\pipe\\quelt-program-" + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(GetTickCount()) + "-" + std::to_string(++serial);
  UniqueHandle server(CreateNamedPipeA(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096, 4096, 0, nullptr));
  if (!server) return false;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  UniqueHandle client(
      CreateFileA(name.c_str(), GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr));
  if (!client) return false;
  reading.Reset(server.Release());
  writing.Reset(client.Release());
  return true;
}

}  // namespace

struct ProgramRunner::Native {
  UniqueHandle interrupt{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<bool> interrupted{false};
};

ProgramRunner::ProgramRunner() : native_(std::make_unique<Native>()) {
  if (!native_->interrupt) RaiseLastOSError();
}

ProgramRunner::~ProgramRunner() = default;

void ProgramRunner::Interrupt() noexcept {
  native_->interrupted = true;
  SetEvent(native_->interrupt.Get());
}

ProgramEnd ProgramRunner::Run(const ProgramLaunch& launch, std::chrono::milliseconds timeLimit,
                              const OutputLine& onLine) {
  using Clock = std::chrono::steady_clock;
  auto notStarted = [](std::string why) {
    return ProgramEnd{ProgramEnd::Kind::NotStarted, 0, std::move(why)};
  };
  if (native_->interrupted) return {ProgramEnd::Kind::Interrupted, 0, {}};

  std::string path = ResolvedPath(launch);
  std::string application, commandLine;
  if (IsBatch(path)) {
    if (char c = CmdUnsafe(path)) {
      std::string shown =
          static_cast<unsigned char>(c) < 0x20 ? "a control character" : std::string(1, c);
      return notStarted("its path holds " + shown + ", which cmd.exe would not take literally");
    }
    // cmd.exe would start and only say so in its output: a missing file is told as such.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
      return notStarted(SystemErrorText(static_cast<int>(GetLastError())));
    }
    char system[MAX_PATH];
    UINT length = GetSystemDirectoryA(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
      return notStarted(SystemErrorText(static_cast<int>(GetLastError())));
    application = std::string(system, length) + "\\cmd.exe";
    // /d: no AutoRun commands; /v:off: no delayed expansion of !; /s /c "...": cmd drops the outer
    // quotes and runs the quoted path as it stands.
    commandLine = "\"" + application + "\" /d /v:off /s /c \"\"" + path + "\"\"";
  } else {
    application = path;
    commandLine = "\"" + path + "\"";
  }
  std::string environment = EnvironmentBlock(launch);

  UniqueHandle output, outputEnd;
  if (!MakeOutputPipe(output, outputEnd))
    return notStarted(SystemErrorText(static_cast<int>(GetLastError())));
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  UniqueHandle input(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherited, OPEN_EXISTING, 0, nullptr));
  if (!input) return notStarted(SystemErrorText(static_cast<int>(GetLastError())));

  // A job of its own, so that a kill also ends what the program started. Where the service's own
  // job forbids one (before Windows 8), the program alone is killed.
  UniqueHandle job(CreateJobObjectA(nullptr, nullptr));
  // The program inherits its three standard handles and nothing else of the service's (its
  // sockets are inheritable by default).
  HANDLE inheritedHandles[] = {input.Get(), outputEnd.Get()};
  SIZE_T listSize = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
  std::vector<char> listBytes(listSize);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBytes.data());
  if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize)) {
    return notStarted(SystemErrorText(static_cast<int>(GetLastError())));
  }
  std::unique_ptr<std::remove_pointer_t<LPPROC_THREAD_ATTRIBUTE_LIST>,
                  decltype(&DeleteProcThreadAttributeList)>
      listOwner(list, &DeleteProcThreadAttributeList);
  if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inheritedHandles,
                                 sizeof inheritedHandles, nullptr, nullptr)) {
    return notStarted(SystemErrorText(static_cast<int>(GetLastError())));
  }
  STARTUPINFOEXA startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.Get();
  startup.StartupInfo.hStdOutput = outputEnd.Get();
  startup.StartupInfo.hStdError = outputEnd.Get();
  startup.lpAttributeList = list;
  PROCESS_INFORMATION started{};
  const char* folder = launch.workingFolder.empty() ? nullptr : launch.workingFolder.c_str();
  if (!CreateProcessA(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                      environment.data(), folder, &startup.StartupInfo, &started)) {
    return notStarted(SystemErrorText(static_cast<int>(GetLastError())));
  }
  UniqueHandle process(started.hProcess), thread(started.hThread);
  bool inJob = job && AssignProcessToJobObject(job.Get(), process.Get());
  ResumeThread(thread.Get());
  thread.Reset();
  outputEnd.Reset();
  input.Reset();

  OutputLines lines(onLine);
  UniqueHandle readDone(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED overlapped{};
  overlapped.hEvent = readDone.Get();
  char buffer[4096];
  bool reading = false;
  // Starts the next read; false once the pipe has ended (every writer gone) or fails.
  auto startRead = [&] {
    ResetEvent(readDone.Get());
    reading = ReadFile(output.Get(), buffer, sizeof buffer, nullptr, &overlapped) ||
              GetLastError() == ERROR_IO_PENDING;
  };
  auto finishRead = [&] {
    DWORD got = 0;
    reading = false;
    if (GetOverlappedResult(output.Get(), &overlapped, &got, FALSE)) {
      lines.Feed(buffer, got);
      // No more wanted: the pipe is closed, and the program's next write fails.
      if (!lines.Wanted()) {
        output.Reset();
        return;
      }
      startRead();
    }
  };
  if (readDone.Get()) startRead();

  ProgramEnd end;
  bool killed = false;
  const auto deadline = Clock::now() + timeLimit;
  for (;;) {
    HANDLE waits[3] = {process.Get(), native_->interrupt.Get(), readDone.Get()};
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A program that writes without end keeps its read done: the limit is checked here too.
    if (left <= 0 && WaitForSingleObject(process.Get(), 0) != WAIT_OBJECT_0) {
      end.kind = ProgramEnd::Kind::TimedOut;
      killed = true;
      break;
    }
    DWORD result = WaitForMultipleObjects(reading ? 3 : 2, waits, FALSE,
                                          left > 0 ? static_cast<DWORD>(left) : 0);
    if (result == WAIT_OBJECT_0) break;
    if (result == WAIT_OBJECT_0 + 2) {
      finishRead();
      continue;
    }
    end.kind = result == WAIT_TIMEOUT ? ProgramEnd::Kind::TimedOut : ProgramEnd::Kind::Interrupted;
    killed = true;
    break;
  }
  if (killed) {
    if (!inJob || !TerminateJobObject(job.Get(), 1)) TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), 5000);
  }
  // What the program wrote is in the pipe by now (its 4 KiB at most); a writer it left running is
  // not waited for.
  for (int chunk = 0; reading; ++chunk) {
    if (chunk == 16 || WaitForSingleObject(readDone.Get(), 200) != WAIT_OBJECT_0) {
      CancelIo(output.Get());
      DWORD ignored = 0;
      GetOverlappedResult(output.Get(), &overlapped, &ignored, TRUE);
      break;
    }
    finishRead();
  }
  lines.Finish();

  if (killed) return end;
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  return {ProgramEnd::Kind::Exited, static_cast<std::int64_t>(code), {}};
}

}  // namespace platform
