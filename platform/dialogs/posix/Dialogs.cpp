#include "platform/dialogs/Dialogs.h"

#include <cstdio>

namespace platform {

namespace {

void Show(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void ShowErrorDialog(const std::string& text) { Show(stderr, text + "\n"); }

void ShowInformationDialog(const std::string& text) { Show(stdout, text + "\n"); }

// The text already ends with its own line end.
void ShowExceptionBox(const std::string& text) { Show(stderr, "Application Error\n" + text); }

}  // namespace platform
