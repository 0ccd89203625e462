/*
 * Builds and runs the installer's main window with plain Win32: it registers a frame class and a
 * white header-panel class, creates the fifteen controls of main_window::kControls in their order,
 * then scales them by DPI and applies the language's texts and mirroring. TfrmMain implements
 * MainWindowView for the installer logic. Start-up runs inside WM_CREATE through FormCreate, and
 * the Install button hands the window to InstallClicked, which reports progress and pumps messages
 * back through it. While a run is active, running_ makes WM_CLOSE do nothing until Close clears
 * it. Failures thrown by a handler end in an error box instead of leaving the window procedure.
 */
#include "installer/main_window_win.h"

#include <commctrl.h>

#include <array>

#include "installer/install_run.h"
#include "installer/main_window_design.h"
#include "installer/main_window_font_win.h"
#include "installer/installer_shell_win.h"
#include "installer/own_binding_win.h"
#include "installer/resources/resource_ids.h"
#include "installer/start_up.h"
#include "platform/dialogs.h"
#include "platform/language_font_win.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/texts.h"

namespace {

using main_window::Kind;
using main_window::kClientHeight;
using main_window::kClientWidth;
using main_window::kControls;

constexpr wchar_t kWindowClass[] = L"TfrmMain";
// The header panel has its own class so that PanelProc can answer its labels' colour requests with
// white.
constexpr wchar_t kPanelClass[] = L"TPanel";

// The header bitmap's side at 96 DPI, which Layout scales before loading; at 192 DPI it loads at
// 110 pixels.
constexpr int kPictureSize = 55;
// ProcessMessages looks at the queue at most once per this many milliseconds.
constexpr ULONGLONG kMessagePumpInterval = 10;  // milliseconds
// SetProgressPosition redraws the bar at most once per this many milliseconds, except for position
// 0.
constexpr ULONGLONG kProgressInterval = 30;     // milliseconds

// The controls of the design, in its order.
constexpr std::array<HWND TfrmMain::*, kControls.size()> kMembers = {
    &TfrmMain::Bevel1,  &TfrmMain::Bevel2,      &TfrmMain::lbProcess, &TfrmMain::lbDirProg, &TfrmMain::Progress,
    &TfrmMain::butClose, &TfrmMain::butInstall, &TfrmMain::Panel1,    &TfrmMain::Image1,    &TfrmMain::lbBoldTitle,
    &TfrmMain::lbTitle, &TfrmMain::edDir,       &TfrmMain::chGoDir,   &TfrmMain::butDirSel, &TfrmMain::chRun,
};

// The window class, style and extended style for one design kind; CreateControls adds WS_CHILD and
// WS_VISIBLE to every one.
struct WindowKind {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle;
};

// With SS_NOPREFIX, an ampersand in a translated text shows as itself instead of underlining the
// next letter.
constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
// WS_TABSTOP lets IsDialogMessageW move the focus to these controls with Tab.
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;

WindowKind WindowKindOf(Kind kind) {
  switch (kind) {
    // Owner-drawn, so each separator's look comes from the WM_DRAWITEM case in OnMessage.
    case Kind::Separator: return {L"Static", SS_OWNERDRAW, 0};
    case Kind::Label:
    // Both label kinds use the same class; Layout gives lbBoldTitle the bold font.
    case Kind::BoldLabel: return {L"Static", kLabel, 0};
    case Kind::ProgressBar: return {PROGRESS_CLASSW, PBS_SMOOTH, 0};
    case Kind::Button: return {L"Button", kButton, 0};
    // WS_EX_CONTROLPARENT makes the dialog manager treat the panel's children as part of the tab
    // order.
    case Kind::Panel: return {kPanelClass, 0, WS_EX_CONTROLPARENT};
    // The bitmap is supplied by Layout through STM_SETIMAGE and is centred within the control.
    case Kind::Picture: return {L"Static", SS_BITMAP | SS_CENTERIMAGE, 0};
    // ES_AUTOHSCROLL lets a path grow longer than the box, scrolling as the user types.
    case Kind::Edit: return {L"Edit", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case Kind::CheckBox: return {L"Button", kCheckBox, 0};
  }
  return {};
}

// Control IDs start above IDOK and IDCANCEL, the commands the dialog
// manager makes of Enter and Escape, so neither reaches a control.
constexpr int kFirstControlId = 100;

// Mirrors a window for a right-to-left language, its text read right to
// left too, or undoes that.
void SetMirrored(HWND window, bool mirrored) {
  // Both bits are set together or cleared together, and other extended styles are kept, so a later
  // language change can reverse the mirroring.
  constexpr LONG kRightToLeft = WS_EX_LAYOUTRTL | WS_EX_RTLREADING;
  const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  SetWindowLongW(window, GWL_EXSTYLE, mirrored ? exStyle | kRightToLeft : exStyle & ~kRightToLeft);
}

// The white header: its labels ask it for their colours.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  // Static children ask their parent for colours. A white text background and the white stock
  // brush, which is never freed, paint the labels and picture like the panel.
  if (message == WM_CTLCOLORSTATIC) {
    SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
  }
  return DefWindowProcW(panel, message, wParam, lParam);
}

// Registration results go unchecked; a class that fails to register makes the matching
// CreateWindowExW fail instead.
void RegisterClasses(HINSTANCE instance, WNDPROC windowProc) {
  WNDCLASSEXW window{};
  window.cbSize = sizeof window;
  window.lpfnWndProc = windowProc;
  window.hInstance = instance;
  window.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SETUP));
  window.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // Win32 convention: a system colour index plus one serves as the background brush.
  window.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window.lpszClassName = kWindowClass;
  RegisterClassExW(&window);

  // The panel's class starts as a copy of the frame's, keeping its instance and cursor, then takes
  // its own procedure, white background and no icon.
  WNDCLASSEXW panel = window;
  panel.lpfnWndProc = PanelProc;
  panel.hIcon = nullptr;
  panel.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  panel.lpszClassName = kPanelClass;
  RegisterClassExW(&panel);
}

// This is the system DPI used when the window is created; after that, WM_DPICHANGED passes the
// monitor's DPI to Layout.
int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

std::wstring WindowText(HWND window) {
  // The extra element holds the terminator that GetWindowTextW writes; for "C:\App" the length is
  // 6, the buffer 7, and the copy returns 6.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // Trimming to the copied count drops the terminator and also fits text that became shorter after
  // its length was read.
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A failure escaping a handler ends that user action only.
template <typename Handler>
void Guarded(Handler handler) {
  try {
    handler();
  } catch (const std::exception& failure) {  // Failure and the runtime's own
    ShowErrorBox(failure.what());
  }
}

}  // namespace

bool TfrmMain::Create(HINSTANCE instance, ApplicationWindow& application) {
  instance_ = instance;
  // The application window owns this window and stands for it in the taskbar, as the WM_SYSCOMMAND
  // case relies on.
  owner_ = application.Handle();
  RegisterClasses(instance, WindowProc);

  // No thick frame and no maximise box, so the window cannot be resized.
  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  dpi_ = ScreenDpi();
  // The client size is scaled by DPI; at 120 DPI, 460 by 299 becomes 575 by 374, and
  // AdjustWindowRectEx then grows it to the outer size.
  RECT frame = {0, 0, MulDiv(kClientWidth, dpi_, USER_DEFAULT_SCREEN_DPI),
                MulDiv(kClientHeight, dpi_, USER_DEFAULT_SCREEN_DPI)};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT desktop;
  // The work area leaves out the taskbar, and the window is centred within it.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
  // Passing this lets WindowProc attach the object at WM_NCCREATE; the returned handle is not
  // stored, because window_ is set there.
  CreateWindowExW(
      WS_EX_CONTROLPARENT, kWindowClass, L"Setup", style, desktop.left + (desktop.right - desktop.left - width) / 2,
      desktop.top + (desktop.bottom - desktop.top - height) / 2, width, height, owner_, nullptr, instance, this);
  // OnMessage resets window_ to null when start-up fails, so this also catches a window that was
  // refused during WM_CREATE.
  if (!window_) return false;
  application.Show(window_);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  // Exit starts with the focus, so pressing Enter right away exits rather than installs.
  SetFocus(butClose);
  return true;
}

// Until WM_NCCREATE stores the pointer, the user data is zero and messages go to DefWindowProcW.
LRESULT CALLBACK TfrmMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TfrmMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TfrmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->OnMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TfrmMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Every control exists before any text, mirroring or layout is applied.
      CreateControls();
      ShowLanguage();
      if (!FormCreate()) {
        window_ = nullptr;
        // Returning -1 from WM_CREATE makes CreateWindowExW destroy the window and fail.
        return -1;  // the window is never shown
      }
      // The options may have chosen another language.
      ShowLanguage();
      return 0;
    case WM_COMMAND:
      // A nonzero lParam means the notification came from a control, not from a menu or
      // accelerator.
      if (HIWORD(wParam) == BN_CLICKED && lParam) OnCommand(reinterpret_cast<HWND>(lParam));
      // No button is the default: Enter (which the dialog manager turns
      // into IDOK) presses the focused push button and nothing else.
      if (LOWORD(wParam) == IDOK && !lParam) PressFocusedButton();
      return 0;
    case WM_DRAWITEM: {
      // The separators: one etched line along their top edge.
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      RECT line = item.rcItem;
      // The etched edge is drawn within a two-pixel strip at the top of the separator.
      line.bottom = line.top + 2;
      DrawEdge(item.hDC, &line, EDGE_ETCHED, BF_TOP);
      return TRUE;
    }
    case WM_DPICHANGED: {
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      // The high word of wParam is the new DPI along Y, and Layout rescales everything to it.
      Layout(HIWORD(wParam));
      return 0;
    }
    case WM_ACTIVATE:
      // Keep the focused control across deactivation, as dialogs do.
      if (LOWORD(wParam) == WA_INACTIVE) focused_ = GetFocus();
      return 0;
    case WM_SETFOCUS:
      // A saved control that is now disabled, such as Install after DisableControlsForRun, gives
      // way to Exit.
      SetFocus(focused_ && IsWindowEnabled(focused_) ? focused_ : butClose);
      return 0;
    case WM_SYSCOMMAND:
      // Minimising goes through the taskbar entry, which brings this
      // window back when it is restored.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ShowWindow(window_, SW_HIDE);
        ShowWindow(owner_, SW_MINIMIZE);
        return 0;
      }
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_CLOSE:
      // The run completes, post-actions and all, and closes the window itself.
      if (!running_) DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // Destroying the window ends the main message loop.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// Panel1 comes before its three children in kControls, so it already exists when they name it as
// parent. Controls start with no size until Layout, and their IDs are 100 plus their design index.
void TfrmMain::CreateControls() {
  for (size_t i = 0; i < kControls.size(); ++i) {
    const main_window::Control& design = kControls[i];
    const WindowKind kind = WindowKindOf(design.kind);
    this->*kMembers[i] =
        CreateWindowExW(kind.exStyle, kind.windowClass, L"", WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0,
                        design.inPanel ? Panel1 : window_, reinterpret_cast<HMENU>(kFirstControlId + i), instance_,
                        nullptr);
  }
  // Both options start checked, and the progress range is 0 to 100 until the run sets its own.
  SendMessageW(chGoDir, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(chRun, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(Progress, PBM_SETRANGE32, 0, 100);
}

// Positions scale from 96 DPI; at 144 DPI a left edge of 16 becomes 24. Controls move and change
// font without redrawing, and one InvalidateRect at the end repaints everything.
void TfrmMain::Layout(int dpi) {
  dpi_ = dpi;
  const auto scale = [dpi](int pixels) { return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI); };
  const auto makeFont = [&](int weight) { return CreateLanguageFont(main_window::FontOf(dpi, weight)); };
  UniqueGdiObject font = makeFont(FW_NORMAL);
  UniqueGdiObject boldFont = makeFont(FW_BOLD);
  for (size_t i = 0; i < kControls.size(); ++i) {
    HWND control = this->*kMembers[i];
    const main_window::Bounds& b = kControls[i].bounds;
    MoveWindow(control, scale(b.left), scale(b.top), scale(b.width), scale(b.height), FALSE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>((control == lbBoldTitle ? boldFont : font).get()),
                 FALSE);
  }
  // Every control already uses the new fonts before these members take them over from the previous
  // ones.
  font_ = std::move(font);
  boldFont_ = std::move(boldFont);

  UniqueGdiObject picture(LoadImageW(instance_, MAKEINTRESOURCEW(IDB_HEADER), IMAGE_BITMAP, scale(kPictureSize),
                                     scale(kPictureSize), LR_DEFAULTCOLOR));
  SendMessageW(Image1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.get()));
  // The bitmap is kept in headerPicture_ so it stays alive for as long as Image1 shows it.
  headerPicture_ = std::move(picture);
  InvalidateRect(window_, nullptr, TRUE);
}

void TfrmMain::ShowLanguage() {
  const bool mirrored = RightToLeft();
  SetMirrored(window_, mirrored);
  for (size_t i = 0; i < kControls.size(); ++i) {
    HWND control = this->*kMembers[i];
    // The folder box holds a path, which reads left to right in every
    // language; it only takes its mirrored place.
    SetMirrored(control, mirrored && kControls[i].kind != Kind::Edit);
    // Controls that have no designed text, such as the folder box, keep whatever text they hold.
    if (const auto text = kControls[i].text) SetWindowTextW(control, WideText(*text).c_str());
  }
  // Mirrored, the controls' places count from the other edge.
  Layout(dpi_);
}

void TfrmMain::PressFocusedButton() {
  HWND focus = GetFocus();
  // Only the three push buttons react; BM_CLICK sends BN_CLICKED back through WM_COMMAND to
  // OnCommand.
  if (focus == butClose || focus == butInstall || focus == butDirSel) SendMessageW(focus, BM_CLICK, 0, 0);
}

void TfrmMain::OnCommand(HWND control) {
  if (control == butClose) Guarded([this] { butCloseClick(); });
  if (control == butDirSel) Guarded([this] { butDirSelClick(); });
  if (control == butInstall) Guarded([this] { butInstallClick(); });
}

void TfrmMain::SetCaption(const std::string& text) { SetWindowTextW(window_, Utf8ToWide(text).c_str()); }

std::string TfrmMain::FolderText() const { return WideToUtf8(WindowText(edDir)); }

void TfrmMain::SetFolderText(const std::string& text) { SetWindowTextW(edDir, Utf8ToWide(text).c_str()); }

void TfrmMain::EnableRunOption(bool enabled) { EnableWindow(chRun, enabled); }

void TfrmMain::DisableControlsForRun() {
  // The order matches what MainWindowView::DisableControlsForRun promises.
  for (HWND control : {butInstall, butClose, butDirSel, edDir}) EnableWindow(control, FALSE);
}

void TfrmMain::SetProgressRange(int maximum) { SendMessageW(Progress, PBM_SETRANGE32, 0, maximum); }

void TfrmMain::SetProgressPosition(int position) {
  progressPosition_ = position;
  // Redrawing the bar costs more than copying a small file: it follows at
  // frame rate, and exactly whenever the run ends (see butInstallClick).
  const ULONGLONG now = GetTickCount64();
  // Position 0 always shows at once. Otherwise, after a redraw at time t, positions set at t+10
  // and t+20 are only stored, and one set at t+30 is shown.
  if (position == 0 || now - lastProgressUpdate_ >= kProgressInterval) ShowProgressPosition();
}

void TfrmMain::ShowProgressPosition() {
  lastProgressUpdate_ = GetTickCount64();
  SendMessageW(Progress, PBM_SETPOS, progressPosition_, 0);
}

void TfrmMain::ProcessMessages() {
  // Each look at the queue is a round trip to the system: between small
  // files, a few looks per frame keep the window just as responsive.
  const ULONGLONG now = GetTickCount64();
  // Calls made within 10 milliseconds of the last look return without reading any messages.
  if (now - lastMessagePump_ < kMessagePumpInterval) return;
  lastMessagePump_ = now;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // WM_QUIT is posted again so that the main loop also sees it and ends.
      PostQuitMessage(static_cast<int>(message.wParam));  // for the main loop
      return;
    }
    // The dialog manager handles Tab, Enter and Escape before normal dispatch.
    if (IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool TfrmMain::GoToFolderChecked() const { return SendMessageW(chGoDir, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool TfrmMain::RunChecked() const { return SendMessageW(chRun, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TfrmMain::Close() {
  // running_ is cleared first, so the WM_CLOSE that follows destroys the window even during a run.
  running_ = false;
  SendMessageW(window_, WM_CLOSE, 0, 0);
}

// This goes through WM_CLOSE, just like the caption's close button, so it does nothing while
// running_ is set.
void TfrmMain::butCloseClick() { SendMessageW(window_, WM_CLOSE, 0, 0); }

void TfrmMain::butDirSelClick() {
  const std::string folder = BrowseForFolder(WideText(TextId::ChooseFolderPrompt), "", false);
  // An empty result, such as after cancelling, leaves the folder box unchanged.
  if (!folder.empty()) SetFolderText(folder);
}

bool TfrmMain::FormCreate() {
  bool ready = true;
  // The binding is stored before StartUp, which receives the whole state.
  state_.binding = OwnBinding();
  // When StartUp throws, Guarded shows the failure and ready stays true, so the window still
  // opens.
  Guarded([&] { ready = StartUp(state_, *this, SystemTemplateFolders()) == StartUpResult::Ready; });
  return ready;
}

void TfrmMain::butInstallClick() {
  // running_ stays set for the whole run. The destructor clears it and shows the last stored
  // position, even when InstallClicked throws and the failure goes on to Guarded in OnCommand.
  struct RunningScope {
    TfrmMain& form;
    explicit RunningScope(TfrmMain& running) : form(running) { form.running_ = true; }
    ~RunningScope() {
      form.running_ = false;
      form.ShowProgressPosition();  // a stopped run shows the files finished
    }
  } scope(*this);
  WindowsShell shell;
  InstallClicked(state_, *this, shell);
}
