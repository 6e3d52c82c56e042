#pragma once
// The console of a program that was started from one, for what it prints there.

namespace platform {

// Makes stdout and stderr reach the console the program was started from where they reach
// nothing yet (a Windows window program has no console of its own); output that was redirected
// stays where it goes. Nothing to do on Linux.
void UseStartingConsole();

// True when stderr is a terminal: someone runs the program there and reads what it says. Never
// on Windows, where the service has no console.
bool StandardErrorIsTerminal();

}  // namespace platform
