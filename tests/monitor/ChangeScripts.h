#pragma once
// Programs of an operator's kind for the change command's tests, as the platform writes them
// (Linux: /bin/sh scripts; Windows: .cmd files). Each works with files of its working folder.
#include <string>
#include <vector>

enum class Script {
  Record,  // writes "recorded": its QUELT_ variables, "folder=" its working folder, "mark="
           // QP_CHANGE_MARK
  Loop,    // writes "started", then runs until it is killed; "child" the pid of its child
  Escape,  // as Loop, with a child that left its process group with setsid
  Touch,   // writes "ran"
  Exit3,   // ends with exit status 3
  Talk,    // lines on standard output and standard error, the last one without a line end
  Chatty,  // writes the lines 1 to 150
  Flood,   // writes "started", then lines without end
  Gated,   // appends its QUELT_HOST to "order", waits for the file "gate", appends it to "finished"
};

// Writes the script as folder/name plus the platform's extension; returns that path.
std::string WriteScript(const std::string& folder, const std::string& name, Script script);

// The platform's extension of a script ("" or ".cmd").
std::string ScriptExtension();

// The lines that Talk writes, in order.
std::vector<std::string> TalkLines();

// Sets a variable of this process's environment, which the programs it starts inherit.
void SetVariable(const std::string& name, const std::string& value);
