#pragma once
// The one owner of each kind of Win32 handle, each closed by its own call. A null handle and
// INVALID_HANDLE_VALUE are both none: the calls that open them fail with one or the other.
#include <windows.h>

#include "platform/base/UniqueOwner.h"

namespace platform::win32 {

template <typename H, typename Closer>
struct HandleTraits {
  using Handle = H;
  static constexpr H Empty() { return nullptr; }
  static bool Held(H handle) {
    return handle != nullptr && reinterpret_cast<HANDLE>(handle) != INVALID_HANDLE_VALUE;
  }
  static void Close(H handle) {
    DWORD error = GetLastError();
    Closer{}(handle);
    SetLastError(error);
  }
};

struct CloseKernelHandle {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct CloseFind {
  void operator()(HANDLE search) const { FindClose(search); }
};
struct CloseService {
  void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
struct CloseKey {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
struct CloseEventSource {
  void operator()(HANDLE source) const { DeregisterEventSource(source); }
};
struct CloseModule {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
struct CloseWindow {
  void operator()(HWND window) const { DestroyWindow(window); }
};
struct CloseFont {
  void operator()(HFONT font) const { DeleteObject(font); }
};
struct ReleaseScreen {
  void operator()(HDC screen) const { ReleaseDC(nullptr, screen); }
};

// Files, processes, threads, events, waitable timers: CloseHandle.
using UniqueHandle = UniqueOwner<HandleTraits<HANDLE, CloseKernelHandle>>;
// FindFirstFile's search.
using UniqueFind = UniqueOwner<HandleTraits<HANDLE, CloseFind>>;
// The service manager and its services.
using UniqueServiceHandle = UniqueOwner<HandleTraits<SC_HANDLE, CloseService>>;
using UniqueKey = UniqueOwner<HandleTraits<HKEY, CloseKey>>;
// RegisterEventSource's source.
using UniqueEventSource = UniqueOwner<HandleTraits<HANDLE, CloseEventSource>>;
// LoadLibrary's reference to a module.
using UniqueModule = UniqueOwner<HandleTraits<HMODULE, CloseModule>>;
// A window, destroyed on the thread that made it.
using UniqueWindow = UniqueOwner<HandleTraits<HWND, CloseWindow>>;
using UniqueFont = UniqueOwner<HandleTraits<HFONT, CloseFont>>;
// GetDC(nullptr)'s context of the whole screen.
using UniqueScreenDC = UniqueOwner<HandleTraits<HDC, ReleaseScreen>>;

}  // namespace platform::win32
