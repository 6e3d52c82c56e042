#include "platform/dialogs/Dialogs.h"

#include <windows.h>

namespace platform {

// The titles name the kind of message; the tests find the boxes by them.
void ShowErrorDialog(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
}

void ShowInformationDialog(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
}

void ShowExceptionBox(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace platform
