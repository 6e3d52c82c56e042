#include <windows.h>

#include <filesystem>
#include <fstream>

#include "tests/monitor/ChangeScripts.h"

namespace {

const char* Text(Script script) {
  switch (script) {
    case Script::Record:
      return "set QUELT_>recorded.tmp\r\n"
             "echo folder=%CD%>>recorded.tmp\r\n"
             "echo mark=%QP_CHANGE_MARK%>>recorded.tmp\r\n"
             "move /y recorded.tmp recorded >nul\r\n";
    case Script::Loop:
    case Script::Escape:  // Windows has no sessions to leave: the job holds every child
      return "echo started>started\r\n"
             ":loop\r\n"
             "goto loop\r\n";
    case Script::Touch:
      return "echo ran>ran\r\n";
    case Script::Exit3:
      return "exit /b 3\r\n";
    case Script::Talk:
      return "echo one\r\n"
             "echo two>&2\r\n";
    case Script::Chatty:
      return "for /l %%i in (1,1,150) do echo %%i\r\n";
    case Script::Flood:
      // A loop that cmd keeps in memory: a goto reads the script again at every turn.
      return "echo started>started\r\n"
             "for /l %%i in (1,1,2147483647) do echo y\r\n";
    case Script::Gated:
      return "echo %QUELT_HOST%>>order\r\n"
             ":wait\r\n"
             "if not exist gate goto wait\r\n"
             "echo %QUELT_HOST%>>finished\r\n";
  }
  return "";
}

}  // namespace

std::string WriteScript(const std::string& folder, const std::string& name, Script script) {
  std::filesystem::path path = std::filesystem::path(folder) / (name + ".cmd");
  // Binary mode keeps each \r\n as written; text mode would turn it into \r\r\n.
  std::ofstream(path, std::ios::binary) << "@echo off\r\n" << Text(script);
  return path.string();
}

std::string ScriptExtension() { return ".cmd"; }

std::vector<std::string> TalkLines() { return {"one", "two"}; }

void SetVariable(const std::string& name, const std::string& value) {
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}
