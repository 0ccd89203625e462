#include "support/fake_desktop_shell_win.h"

#include <servprov.h>
#include <shldisp.h>
#include <shlobj.h>

namespace {

constexpr GUID kTopLevelBrowser = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};

#define NOT_HERE \
  { return E_NOTIMPL; }

std::wstring StringOf(const VARIANT& value) { return value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : L""; }

// One object plays every part: the shell windows, the desktop's browser
// and view, the view's background object and the Shell.Application. It
// lives as long as the program, so counting references is left out.
class FakeDesktopShell final : public IShellWindows,
                               public IServiceProvider,
                               public IShellBrowser,
                               public IShellView,
                               public IShellFolderViewDual,
                               public IShellDispatch2 {
 public:
  FakeDesktopShell(DesktopShellStep failing, std::function<void(const ShellExecuteCall&)> executed)
      : failing_(failing), executed_(std::move(executed)) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IShellWindows)) {
      *object = static_cast<IShellWindows*>(this);
    } else if (iid == __uuidof(IServiceProvider) && failing_ != DesktopShellStep::ServiceProvider) {
      *object = static_cast<IServiceProvider*>(this);
    } else if (iid == __uuidof(IShellFolderViewDual) && failing_ != DesktopShellStep::FolderView) {
      *object = static_cast<IShellFolderViewDual*>(this);
    } else if ((iid == __uuidof(IShellDispatch2) || iid == __uuidof(IShellDispatch)) &&
               failing_ != DesktopShellStep::ShellDispatch) {
      *object = static_cast<IShellDispatch2*>(this);
    }
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // The steps of the way, each checking that it is asked as the desktop
  // shell wants to be asked.
  HRESULT STDMETHODCALLTYPE FindWindowSW(VARIANT* location, VARIANT*, int kind, LONG* window, int options,
                                         IDispatch** found) override {
    *found = nullptr;
    if (failing_ == DesktopShellStep::FindWindow || kind != SWC_DESKTOP || !(options & SWFO_NEEDDISPATCH) ||
        location->vt != VT_I4 || location->lVal != CSIDL_DESKTOP) {
      return S_FALSE;  // no such window
    }
    *window = 1;
    *found = static_cast<IShellWindows*>(this);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override {
    *object = nullptr;
    if (failing_ == DesktopShellStep::TopLevelBrowser || service != kTopLevelBrowser ||
        iid != __uuidof(IShellBrowser)) {
      return E_NOINTERFACE;
    }
    *object = static_cast<IShellBrowser*>(this);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryActiveShellView(IShellView** view) override {
    *view = failing_ == DesktopShellStep::ActiveView ? nullptr : static_cast<IShellView*>(this);
    return *view ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE GetItemObject(UINT item, REFIID iid, void** object) override {
    *object = nullptr;
    if (failing_ == DesktopShellStep::Background || item != SVGIO_BACKGROUND || iid != __uuidof(IDispatch)) {
      return E_NOINTERFACE;
    }
    *object = static_cast<IShellFolderViewDual*>(this);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Application(IDispatch** application) override {
    *application = failing_ == DesktopShellStep::Application ? nullptr : static_cast<IShellDispatch2*>(this);
    return *application ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE ShellExecute(BSTR file, VARIANT arguments, VARIANT folder, VARIANT operation,
                                         VARIANT show) override {
    if (failing_ == DesktopShellStep::Execute) return E_ACCESSDENIED;
    const ShellExecuteCall call{file, StringOf(arguments), StringOf(folder), StringOf(operation),
                                show.vt == VT_I4 ? static_cast<int>(show.lVal) : -1};
    executed_(call);
    std::wstring commandLine = L"\"" + call.file + L"\" " + call.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(call.show);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(call.file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        call.folder.empty() ? nullptr : call.folder.c_str(), &startup, &started)) {
      return HRESULT_FROM_WIN32(GetLastError());
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return S_OK;
  }

  // What the way never asks.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE get_Count(LONG*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Item(VARIANT, IDispatch**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE _NewEnum(IUnknown**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Register(IDispatch*, LONG, int, LONG*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE RegisterPending(LONG, VARIANT*, VARIANT*, int, LONG*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Revoke(LONG) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE OnNavigate(LONG, VARIANT*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE OnActivated(LONG, VARIANT_BOOL) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE OnCreated(LONG, IUnknown*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE ProcessAttachDetach(VARIANT_BOOL) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE GetWindow(HWND*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE InsertMenusSB(HMENU, LPOLEMENUGROUPWIDTHS) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE SetMenuSB(HMENU, HOLEMENU, HWND) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE RemoveMenusSB(HMENU) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE SetStatusTextSB(LPCWSTR) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE EnableModelessSB(WINBOOL) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE TranslateAcceleratorSB(MSG*, WORD) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE BrowseObject(PCUIDLIST_RELATIVE, UINT) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE GetViewStateStream(DWORD, IStream**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE GetControlWindow(UINT, HWND*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE SendControlMsg(UINT, UINT, WPARAM, LPARAM, LRESULT*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE OnViewWindowActive(IShellView*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE SetToolbarItems(LPTBBUTTONSB, UINT, UINT) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE UIActivate(UINT) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Refresh() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE CreateViewWindow(IShellView*, LPCFOLDERSETTINGS, IShellBrowser*, RECT*,
                                             HWND*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE DestroyViewWindow() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE GetCurrentInfo(LPFOLDERSETTINGS) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE SaveViewState() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE SelectItem(PCUITEMID_CHILD, SVSIF) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE get_Folder(Folder**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE SelectedItems(FolderItems**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE get_FocusedItem(FolderItem**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE SelectItem(VARIANT*, int) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE PopupItemMenu(FolderItem*, VARIANT, VARIANT, BSTR*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE get_Script(IDispatch**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE get_ViewOptions(LONG*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE NameSpace(VARIANT, Folder**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE BrowseForFolder(LONG, BSTR, LONG, VARIANT, Folder**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Windows(IDispatch**) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Open(VARIANT) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Explore(VARIANT) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE MinimizeAll() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE UndoMinimizeALL() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE FileRun() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE CascadeWindows() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE TileVertically() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE TileHorizontally() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE ShutdownWindows() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Suspend() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE EjectPC() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE SetTime() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE TrayProperties() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE Help() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE FindFiles() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE FindComputer() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE RefreshMenu() override NOT_HERE;
  HRESULT STDMETHODCALLTYPE ControlPanelItem(BSTR) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE IsRestricted(BSTR, BSTR, LONG*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE FindPrinter(BSTR, BSTR, BSTR) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE GetSystemInformation(BSTR, VARIANT*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE ServiceStart(BSTR, VARIANT, VARIANT*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE ServiceStop(BSTR, VARIANT, VARIANT*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE IsServiceRunning(BSTR, VARIANT*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE CanStartStopService(BSTR, VARIANT*) override NOT_HERE;
  HRESULT STDMETHODCALLTYPE ShowBrowserBar(BSTR, VARIANT, VARIANT*) override NOT_HERE;

 private:
  DesktopShellStep failing_;
  std::function<void(const ShellExecuteCall&)> executed_;
};

}  // namespace

IShellWindows* FakeShellWindows(DesktopShellStep failing, std::function<void(const ShellExecuteCall&)> executed) {
  return new FakeDesktopShell(failing, std::move(executed));
}
