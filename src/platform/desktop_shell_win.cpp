// Starting the installed program with the rights of the user who is logged
// on. Setup.exe runs elevated, and what it starts directly inherits that:
// the program would run as administrator, and where a standard user typed
// an administrator's password at the prompt, as that other account, with
// its settings in the wrong profile and the user's mapped drives missing.
// The desktop shell runs as the logged-on user, unelevated; asked through
// its automation objects, it starts the program as that user.
#include <windows.h>

#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlobj.h>

#include "platform/shell.h"
#include "platform/system_calls_win.h"
#include "platform/system_library_win.h"
#include "platform/text.h"
#include "platform/unique_handle_win.h"

namespace {

// Defined here rather than taken from the uuid library, which would bring
// every identifier of the shell headers into Setup.exe.
constexpr CLSID kShellWindows = {0x9ba05972, 0xf6a8, 0x11cf, {0xa4, 0x42, 0x00, 0xa0, 0xc9, 0x0a, 0x8f, 0x39}};
constexpr GUID kTopLevelBrowser = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};

template <typename Interface>
struct ComTraits {
  using Handle = Interface*;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { h->Release(); }
};
template <typename Interface>
using Com = Unique<ComTraits<Interface>>;

// The interface a call hands out, or none when it fails.
template <typename Interface, typename Call>
Com<Interface> Obtain(Call call) {
  Interface* out = nullptr;
  const HRESULT result = call(&out);
  Com<Interface> owned(out);
  return result == S_OK ? std::move(owned) : Com<Interface>();
}

template <typename Interface>
Com<Interface> QueryInterfaceOf(IUnknown* object) {
  return Obtain<Interface>([&](Interface** out) { return object->QueryInterface(IID_PPV_ARGS(out)); });
}

// A string for the shell's automation objects, freed with its owner.
class Bstr {
 public:
  explicit Bstr(const std::string& text) {
    static const auto allocate = SystemFunction<BSTR(WINAPI*)(const OLECHAR*)>(L"oleaut32.dll", "SysAllocString");
    text_ = allocate ? allocate(Utf8ToWide(text).c_str()) : nullptr;
  }
  ~Bstr() {
    static const auto release = SystemFunction<void(WINAPI*)(BSTR)>(L"oleaut32.dll", "SysFreeString");
    if (text_ && release) release(text_);
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;

  BSTR get() const { return text_; }
  VARIANT AsVariant() const {
    VARIANT value{};
    value.vt = VT_BSTR;
    value.bstrVal = text_;
    return value;
  }

 private:
  BSTR text_;
};

// The shell of the desktop: its window's view, and the Shell.Application
// object behind that view.
Com<IShellDispatch2> DesktopShell() {
  if (!win32::GetShellWindow()) return {};
  const auto windows = Obtain<IShellWindows>([](IShellWindows** out) {
    return win32::CoCreateInstance(kShellWindows, CLSCTX_LOCAL_SERVER, __uuidof(IShellWindows),
                                   reinterpret_cast<void**>(out));
  });
  if (!windows) return {};
  VARIANT desktop{};
  desktop.vt = VT_I4;
  desktop.lVal = CSIDL_DESKTOP;
  VARIANT none{};
  long window = 0;
  const auto found = Obtain<IDispatch>([&](IDispatch** out) {
    return windows.get()->FindWindowSW(&desktop, &none, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, out);
  });
  const auto services = found ? QueryInterfaceOf<IServiceProvider>(found.get()) : Com<IServiceProvider>();
  if (!services) return {};
  const auto browser = Obtain<IShellBrowser>(
      [&](IShellBrowser** out) { return services.get()->QueryService(kTopLevelBrowser, IID_PPV_ARGS(out)); });
  if (!browser) return {};
  const auto view = Obtain<IShellView>([&](IShellView** out) { return browser.get()->QueryActiveShellView(out); });
  if (!view) return {};
  const auto background = Obtain<IDispatch>(
      [&](IDispatch** out) { return view.get()->GetItemObject(SVGIO_BACKGROUND, IID_PPV_ARGS(out)); });
  const auto folderView =
      background ? QueryInterfaceOf<IShellFolderViewDual>(background.get()) : Com<IShellFolderViewDual>();
  if (!folderView) return {};
  const auto application = Obtain<IDispatch>([&](IDispatch** out) { return folderView.get()->get_Application(out); });
  return application ? QueryInterfaceOf<IShellDispatch2>(application.get()) : Com<IShellDispatch2>();
}

}  // namespace

bool RunsElevated() {
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return win32::GetTokenInformation(TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
}

bool StartThroughDesktopShell(const std::string& program, const std::string& arguments, const std::string& folder) {
  EnsureShellApartment();
  const Com<IShellDispatch2> shell = DesktopShell();
  if (!shell) return false;
  const Bstr file(program), parameters(arguments), directory(folder), operation("");
  if (!file.get() || !parameters.get() || !directory.get() || !operation.get()) return false;
  VARIANT show{};
  show.vt = VT_I4;
  show.lVal = SW_SHOWNORMAL;
  return SUCCEEDED(shell.get()->ShellExecute(file.get(), parameters.AsVariant(), directory.AsVariant(),
                                             operation.AsVariant(), show));
}
