// Test helper for the Windows viewer, on the "LOG Viewer" window of another process:
//   qp_memo_text        prints the text of its EDIT control, read with WM_GETTEXT
//   qp_memo_text close  asks it to close as its close box does (WM_SYSCOMMAND SC_CLOSE)
// Exit code 1 when there is no such window or it does not answer.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A hung viewer must not hang the test.
bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
  return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  HWND form = FindWindowA(nullptr, "LOG Viewer");
  if (argc == 2 && std::strcmp(argv[1], "close") == 0)
    return form && PostMessageA(form, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
  HWND edit = form ? FindWindowExA(form, nullptr, "EDIT", nullptr) : nullptr;
  DWORD_PTR length = 0, copied = 0;
  if (!edit || !Ask(edit, WM_GETTEXTLENGTH, 0, 0, length)) return 1;
  std::string text(length + 1, '\0');
  if (!Ask(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), copied)) return 1;
  std::fwrite(text.data(), 1, copied, stdout);
  return 0;
}
