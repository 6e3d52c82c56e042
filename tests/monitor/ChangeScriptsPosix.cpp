#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/monitor/ChangeScripts.h"

namespace {

const char* Text(Script script) {
  switch (script) {
    case Script::Record:
      // The mask is read by sed of itself: the shell blocks every signal for a moment of its forks.
      return "{\n"
             "  env | grep '^QUELT_'\n"
             "  env | grep -E '^(NOTIFY_SOCKET|LISTEN_|WATCHDOG_)' | sed 's/^/manager./'\n"
             "  echo \"folder=$(pwd)\"\n"
             "  echo \"mark=$QP_CHANGE_MARK\"\n"
             "  echo \"stdin=$(cat)\"\n"
             "  if [ -e /proc/$$/fd/47 ]; then echo leaked=47; fi\n"
             "  sed -n 's/^SigBlk:[[:space:]]*/blocked=/p' /proc/self/status\n"
             "} >recorded.tmp && mv recorded.tmp recorded\n";
    case Script::Loop:
      return "echo started >started\n"
             "sleep 120 &\n"
             "echo $! >child\n"
             "wait\n";
    case Script::Escape:
      return "echo started >started\n"
             "setsid sleep 120 &\n"
             "echo $! >child\n"
             "wait\n";
    case Script::Touch:
      return "echo ran >ran\n";
    case Script::Exit3:
      return "exit 3\n";
    case Script::Talk:
      return "echo one\n"
             "echo two >&2\n"
             "printf 'three'\n";
    case Script::Chatty:
      return "seq 150\n";
    case Script::Flood:
      return "echo started >started\n"
             "exec yes\n";
    case Script::Gated:
      return "echo \"$QUELT_HOST\" >>order\n"
             "while [ ! -e gate ]; do sleep 0.02; done\n"
             "echo \"$QUELT_HOST\" >>finished\n";
  }
  return "";
}

}  // namespace

std::string WriteScript(const std::string& folder, const std::string& name, Script script) {
  std::filesystem::path path = std::filesystem::path(folder) / name;
  // The stream is a temporary and closes with this statement; Linux refuses to execute a file that
  // is still open for writing.
  std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << Text(script);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path.string();
}

std::string ScriptExtension() { return ""; }

std::vector<std::string> TalkLines() { return {"one", "two", "three"}; }

void SetVariable(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}
