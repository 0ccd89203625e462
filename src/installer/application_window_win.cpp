#include "installer/application_window_win.h"

#include "installer/resources/resource_ids.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

}  // namespace

ApplicationWindow::ApplicationWindow(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SETUP));
  windowClass.lpszClassName = kApplicationClass;
  RegisterClassExW(&windowClass);
  // No size: only its taskbar button is ever seen.
  window_ = CreateWindowExW(0, kApplicationClass, Utf8ToWide(ApplicationTitle()).c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, GetSystemMetrics(SM_CXSCREEN) / 2,
                            GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance, nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ApplicationWindow::~ApplicationWindow() {
  if (window_) DestroyWindow(window_);
}

void ApplicationWindow::Show(HWND mainWindow) {
  mainWindow_ = mainWindow;
  ShowWindow(window_, SW_SHOWNOACTIVATE);
}

LRESULT CALLBACK ApplicationWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_ACTIVATE:
      // Activated from the taskbar: the main window, or the dialog it
      // shows, takes over.
      if (LOWORD(wParam) != WA_INACTIVE) {
        if (HWND popup = GetLastActivePopup(window); popup != window) SetActiveWindow(popup);
      }
      return 0;
    case WM_SIZE:
      // Restored from the taskbar: the main window comes back with it.
      if (wParam == SIZE_RESTORED && self && self->mainWindow_ && !IsWindowVisible(self->mainWindow_)) {
        ShowWindow(self->mainWindow_, SW_SHOW);
        SetActiveWindow(self->mainWindow_);
      }
      return 0;
    case WM_CLOSE:
      // Closing the taskbar entry closes the main window, as its title bar would.
      if (self && self->mainWindow_) PostMessageW(self->mainWindow_, WM_CLOSE, 0, 0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
