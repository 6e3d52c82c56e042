#pragma once
// The dialogs that the executable shows a user: message boxes on Windows, the terminal on Linux
// (errors on stderr, information on stdout).
#include <string>

namespace platform {

// An error message with a single OK button.
void ShowErrorDialog(const std::string& text);

// An information message with a single OK button.
void ShowInformationDialog(const std::string& text);

// The process entry's exception box: task-modal, error icon, title "Application Error".
void ShowExceptionBox(const std::string& text);

}  // namespace platform
