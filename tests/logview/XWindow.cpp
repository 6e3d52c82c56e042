// Test helper for the viewer under Xvfb:
//   qp_xwindow text     prints the CLIPBOARD selection (what Ctrl+C in the viewer copied)
//   qp_xwindow close W  asks window W to close, as its close box would (WM_DELETE_WINDOW)
// Each gives up after a few seconds; exit code 1 on failure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using Display_ = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

// Asks the clipboard's owner for UTF-8 text, which arrives as a property on the small window made
// here. The reply is polled for up to 5 s; a refusal, a reply without data and the deadline all
// return 1.
int PrintClipboard(Display* display) {
  Window self = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom target = XInternAtom(display, "QP_SELECTION", False);
  XConvertSelection(display, clipboard, utf8, target, self, CurrentTime);
  XFlush(display);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    // This check returns at once when no reply has come, so the deadline above holds even if the
    // owner hangs; a blocking read of the event queue would defeat it.
    if (!XCheckTypedWindowEvent(display, self, SelectionNotify, &event)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    // None as the property is the protocol's answer for a failed conversion, for example when
    // nobody owns the clipboard.
    if (event.xselection.property == None) return 1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length is counted in units of 4 bytes, so 1 << 24 asks for up to 64 MiB.
    XGetWindowProperty(display, self, target, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    if (data == nullptr) return 1;
    std::fwrite(data, 1, count, stdout);
    XFree(data);
    return 0;
  }
  return 1;
}

// Returns 0 once the server has the message; whether the window then closes is up to its program.
int AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 makes the receiver read the data as the longs filled in below.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(display, window, False, NoEventMask, &event)) return 1;
  // Waits until the server has handled the request, before main closes the connection.
  XSync(display, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display_ display(XOpenDisplay(nullptr), &XCloseDisplay);
  if (!display) return 1;
  if (argc == 2 && std::strcmp(argv[1], "text") == 0) return PrintClipboard(display.get());
  // Base 0 takes the window id in decimal or, with 0x in front, in hexadecimal.
  if (argc == 3 && std::strcmp(argv[1], "close") == 0)
    return AskToClose(display.get(), std::strtoul(argv[2], nullptr, 0));
  // A wrong call exits with 2, apart from the 1 of a failed request.
  std::fputs("usage: qp_xwindow text | close WINDOW\n", stderr);
  return 2;
}
