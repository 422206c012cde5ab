// The installer at a display scale: CTest runs these cases once per DPI of
// its table (96, 120, 144 and 192, tests/e2e/CMakeLists.txt), each in a Wine
// prefix of its own whose HKCU\Control Panel\Desktop\LogPixels says that DPI;
// NORVANE_TEST_DPI names it. The window's client area and every control's
// rectangle are the 96-DPI ones times the scale, and the road from a typed
// path to "安装完成" runs, on the real installer driven from here; every text
// of a label, a button and the path box fits inside its control in the
// control's own font, on the same window built in this process. The pictures of
// page 0, of the box for an empty directory and of the folder picker at
// each DPI go to screenshots/ (page 0 at 144 and 192 DPI into docs/display-scale.md),
// with page 1 caught while the bar moves.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/window/InstallerDefinition.h"
#include "app/window/InstallerIdentifiers.h"
#include "app/InstallerMain.h"
#include "runtime/ControlProperties.h"
#include "runtime/FormRuntime.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ProductTree.h"
#include "tests/runtime/ChildProcess.h"
#include "tests/support/FileTree.h"
#include "tests/support/FolderPicker.h"
#include "tests/support/ShortcutFile.h"
#include "win/GdiScopes.h"

namespace {

// "正在安装...", "安装路径", "程序安装".
constexpr wchar_t kInstallingText[] = L"\x6B63\x5728\x5B89\x88C5...";
constexpr wchar_t kPathLabelText[] = L"\x5B89\x88C5\x8DEF\x5F84";
constexpr wchar_t kTitleText[] = L"\x7A0B\x5E8F\x5B89\x88C5";
// "C:\诺文": a short path, whole inside the box at every scale.
constexpr wchar_t kShortPath[] = L"C:\\\x8BFA\x6587";

// The client area of the 380 x 250 window at 96 DPI under Wine 8: a 3-pixel
// dialog frame on every side and a 19-pixel title bar.
constexpr SIZE kClientAt96{374, 225};

int RunDpi() {
  const char* named = std::getenv("NORVANE_TEST_DPI");
  return named != nullptr ? std::atoi(named) : 96;
}

int Scaled(int units) {
  return MulDiv(units, RunDpi(), 96);
}

// A control of the installer's window as its definition places it, in
// 96-DPI units from its parent's client corner. Found by its text, or, for
// the text-less ones, by its window class.
struct ControlCase {
  const wchar_t* name;       // for the failure message
  const wchar_t* text;       // null: found by class
  const wchar_t* className;  // used when text is null
  bool inContainer;          // its parent is the page container
  RECT area;                 // left, top, width, height (not right, bottom)
};

const ControlCase kControls[] = {
    {L"container", nullptr, L"NorvaneTabContainer", false, {8, 8, 358, 205}},
    {L"zip component", nullptr, L"NorvaneZipComponentWindow", false, {40, 32, 26, 26}},
    {L"finish button", e2e::kFinishText, nullptr, true, {103, 106, 152, 32}},
    {L"installing label", kInstallingText, nullptr, true, {11, 120, 336, 20}},
    {L"progress bar", nullptr, PROGRESS_CLASSW, true, {11, 80, 336, 24}},
    {L"install button", e2e::kInstallText, nullptr, true, {139, 144, 80, 32}},
    {L"browse button", e2e::kBrowseText, nullptr, true, {293, 95, 48, 24}},
    {L"path box", nullptr, L"Edit", true, {71, 97, 214, 20}},
    {L"path label", kPathLabelText, nullptr, true, {16, 97, 48, 20}},
    {L"title label", kTitleText, nullptr, true, {139, 32, 80, 24}},
};

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = L"garbage";
  const int length = GetClassNameW(window, name, 128);
  return std::wstring(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring TextOf(HWND window) {
  wchar_t text[256] = L"garbage";
  const int length = GetWindowTextW(window, text, 256);
  return std::wstring(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

BOOL CALLBACK CollectChild(HWND child, LPARAM found) {
  reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
  return TRUE;
}

bool IsOfClass(HWND window, const wchar_t* className) {
  return CompareStringOrdinal(ClassOf(window).c_str(), -1, className, -1, TRUE) == CSTR_EQUAL;
}

HWND FindControl(HWND window, const ControlCase& control) {
  std::vector<HWND> children;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  for (HWND child : children) {
    const bool matches = control.text != nullptr ? TextOf(child) == control.text
                                                 : IsOfClass(child, control.className);
    if (matches)
      return child;
  }
  return nullptr;
}

// The control's rectangle from its parent's client corner.
RECT PlacementOf(HWND control) {
  RECT area{-1, -1, -1, -1};
  GetWindowRect(control, &area);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&area), 2);
  return area;
}

// The text's extent in the control's own font (WM_GETFONT), on the screen.
std::optional<SIZE> ExtentInControlFont(HWND control, const std::wstring& text) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  if (font == nullptr)
    return std::nullopt;
  const WindowDc screen(nullptr);
  const SelectedObject selected(screen.Get(), font);
  SIZE extent{-1, -1};
  if (!GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent))
    return std::nullopt;
  return extent;
}

class DisplayScale : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    folder = current;
    root = folder + L"\\e2e-dpi-case";
    RemoveTree(root);
    ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((root + L"\\temp").c_str(), nullptr));
    CreateDirectoryW((folder + L"\\screenshots").c_str(), nullptr);
    DeleteFileW(ShortcutPath().c_str());
    // The road's unpacking (the only one here) is held half-way through the
    // nineteenth of its entries until the case deletes the signal.
    std::vector<EnvironmentSetting> environment = e2e::HeldAt(
        ChunkPointHalfWayThrough("Norvane\\bin\\runtime\\NorvaneRuntime.dll"), Signal());
    environment.push_back({L"TEMP", root + L"\\temp"});
    environment.push_back({L"TMP", root + L"\\temp"});
    ASSERT_TRUE(driver.Start({e2e::SetupExecutablePath(), root, environment}))
        << "no installer window";
  }
  std::wstring Signal() const { return root + L"\\held"; }

  void TearDown() override {
    if (driver.Window() != nullptr && IsWindow(driver.Window()))
      driver.Close();
    driver.WaitForExit();
    DeleteFileW(ShortcutPath().c_str());
    RemoveTree(root);
  }

  static std::wstring ShortcutPath() { return DesktopDirectory() + L"\\Norvane.lnk"; }

  void Screenshot(HWND window, const std::wstring& name) {
    const std::wstring path =
        folder + L"\\screenshots\\" + name + L"-" + std::to_wstring(RunDpi()) + L".bmp";
    EXPECT_TRUE(e2e::SaveWindowImage(window, path));
  }

  std::wstring folder;
  std::wstring root;
  e2e::InstallerDriver driver;
};

TEST_F(DisplayScale, ThisRunSeesItsPrefixsDpi) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(dpi, RunDpi()) << "the prefix's LogPixels is not this run's DPI";
}

TEST_F(DisplayScale, TheClientAreaIsThe96DpiOneTimesTheScaleAndCentred) {
  RECT client{-1, -1, -1, -1};
  ASSERT_TRUE(GetClientRect(driver.Window(), &client));
  EXPECT_NEAR(client.right, Scaled(kClientAt96.cx), 1);
  EXPECT_NEAR(client.bottom, Scaled(kClientAt96.cy), 1);
  if (RunDpi() == 96) {
    EXPECT_EQ(client.right, kClientAt96.cx);
    EXPECT_EQ(client.bottom, kClientAt96.cy);
  }
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(driver.Window(), &outer));
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);
}

TEST_F(DisplayScale, EveryControlIsItsDefinitionTimesTheScale) {
  HWND container = FindControl(driver.Window(), kControls[0]);
  ASSERT_NE(container, nullptr);
  for (const ControlCase& control : kControls) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(control.name)));
    HWND handle = FindControl(driver.Window(), control);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GetParent(handle), control.inContainer ? container : driver.Window());
    const RECT area = PlacementOf(handle);
    EXPECT_NEAR(area.left, Scaled(control.area.left), 1);
    EXPECT_NEAR(area.top, Scaled(control.area.top), 1);
    EXPECT_NEAR(area.right - area.left, Scaled(control.area.right), 1);
    EXPECT_NEAR(area.bottom - area.top, Scaled(control.area.bottom), 1);
    if (RunDpi() == 96) {
      EXPECT_EQ(area.left, control.area.left);
      EXPECT_EQ(area.right - area.left, control.area.right);
    }
  }
}

TEST_F(DisplayScale, TheRoadRunsFromATypedPathToTheShortcut) {
  ASSERT_TRUE(driver.TypePath(kShortPath));
  Screenshot(driver.Window(), L"page0");
  const std::wstring destination = root + L"\\\x8BFA\x6587";
  ASSERT_TRUE(driver.TypePath(destination));
  ASSERT_TRUE(driver.Press(e2e::kInstallText));
  // The bar is read while the unpacking is held: it answers between its
  // looks at the queue. The limits guard against a hang only.
  for (DWORD start = GetTickCount();
       GetFileAttributesW(Signal().c_str()) == INVALID_FILE_ATTRIBUTES &&
       GetTickCount() - start < 60000;)
    Sleep(5);
  ASSERT_NE(GetFileAttributesW(Signal().c_str()), INVALID_FILE_ATTRIBUTES) << "never held";
  bool sawBarMove = false;
  for (DWORD start = GetTickCount(); GetTickCount() - start < 60000 && !sawBarMove; Sleep(5)) {
    const e2e::Page page = driver.VisiblePage();
    if (page == e2e::Page::kFinished || driver.HasDialog())
      break;
    if (page != e2e::Page::kProgress)
      continue;
    const std::optional<int> position = driver.BarPosition(2000);
    sawBarMove = position.has_value() && *position > 0 && *position < 100;
    if (sawBarMove)
      Screenshot(driver.Window(), L"page1");
  }
  EXPECT_TRUE(sawBarMove) << "the bar was never seen between empty and full";
  ASSERT_TRUE(DeleteFileW(Signal().c_str()));
  const e2e::InstallOutcome outcome = driver.WaitForInstallOutcome();
  ASSERT_FALSE(outcome.box.has_value()) << testing::PrintToString(outcome.box->text);
  ASSERT_TRUE(outcome.finishedPage);
  EXPECT_EQ(driver.BarPosition(), 100);
  ASSERT_TRUE(driver.Press(e2e::kFinishText));
  ASSERT_EQ(driver.WaitForExit(), 0u);
  EXPECT_NE(GetFileAttributesW((destination + L"\\Norvane\\Norvane.exe").c_str()),
            INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW(ShortcutPath().c_str()), INVALID_FILE_ATTRIBUTES);
}

// What the system draws for the program at the scale: the box for an empty
// directory and the folder picker, pictured for a look.
TEST_F(DisplayScale, TheSystemsBoxAndPickerOpenAtTheScale) {
  ASSERT_TRUE(driver.Press(e2e::kInstallText));
  const std::optional<e2e::MessageBoxView> box = driver.WaitForMessageBox();
  ASSERT_TRUE(box.has_value());
  Screenshot(box->handle, L"box-choose-directory");
  ASSERT_TRUE(driver.DismissMessageBox(*box));
  ASSERT_TRUE(driver.Press(e2e::kBrowseText));
  HWND picker = WaitForFolderPicker(driver.ProcessId());
  ASSERT_NE(picker, nullptr);
  Sleep(500);
  Screenshot(picker, L"folder-picker");
  PressDialogButton(picker, IDCANCEL);
  for (DWORD start = GetTickCount(); IsWindow(picker) && GetTickCount() - start < 10000;)
    Sleep(20);
  EXPECT_FALSE(IsWindow(picker));
}

// Wine answers no WM_GETFONT from another process: the texts are measured
// here, on the installer's window built in this process from its definition
// as the installer builds it (this process DPI-aware as the installer's
// manifest makes it).
class DisplayScaleInProcess : public testing::Test {
 protected:
  void SetUp() override {
    SetProcessDPIAware();
    StartInstallerRuntime();
    form = LoadWindow(kInstallerWindowId, kInstallerWindowComponentId);
    ASSERT_NE(form, nullptr);
    PumpPendingMessages();
  }
  void TearDown() override {
    if (IsWindow(form))
      DestroyWindow(form);
    PumpPendingMessages();
  }
  static HWND Control(std::uint32_t id) { return ControlHandle(kInstallerWindowId, id); }
  HWND form = nullptr;
};

// Labels draw their text over their whole rectangle; a button's text must
// stay clear of its raised edges; the path box shows its text inside its
// border.
TEST_F(DisplayScaleInProcess, EveryTextFitsInsideItsControlInTheControlsFont) {
  const struct {
    std::uint32_t id;
    const wchar_t* text;
    bool button;
  } cases[] = {
      {kTitleLabelId, kTitleText, false},
      {kPathLabelId, kPathLabelText, false},
      {kPathEditId, kShortPath, false},
      {kBrowseButtonId, e2e::kBrowseText, true},
      {kInstallButtonId, e2e::kInstallText, true},
      {kInstallingLabelId, kInstallingText, false},
      {kFinishButtonId, e2e::kFinishText, true},
  };
  SetWindowTextW(Control(kPathEditId), kShortPath);
  const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    HWND control = Control(c.id);
    ASSERT_NE(control, nullptr);
    const std::optional<SIZE> extent = ExtentInControlFont(control, c.text);
    ASSERT_TRUE(extent.has_value()) << "the control's font cannot be measured";
    RECT inside{-1, -1, -1, -1};
    GetClientRect(control, &inside);
    if (c.button)
      InflateRect(&inside, -edgeX, -edgeY);
    EXPECT_LE(extent->cx, inside.right - inside.left);
    EXPECT_LE(extent->cy, inside.bottom - inside.top);
  }
}

// The default GUI font of Wine 8's Chinese locale is 12 pixels high at 96
// DPI; every control and the window take it at the run's DPI.
TEST_F(DisplayScaleInProcess, TheFontIsTheDefaultGuiFontAtTheScale) {
  for (HWND window :
       {form, Control(kPathEditId), Control(kTitleLabelId), Control(kFinishButtonId)}) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    EXPECT_EQ(font, GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW description{};
    ASSERT_NE(GetObjectW(font, sizeof description, &description), 0);
    EXPECT_EQ(description.lfHeight, -Scaled(12));
  }
}

// Properties 0 to 3 speak the definition's 96-DPI units at every DPI: what
// a handler reads is its table's number, what it writes lands scaled.
TEST_F(DisplayScaleInProcess, PlacementPropertiesAreInDefinitionUnits) {
  EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kPathEditId, kLeftProperty), 71);
  EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kPathEditId, kTopProperty), 97);
  EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kPathEditId, kWidthProperty), 214);
  EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kInstallerWindowComponentId, kWidthProperty),
            380);
  EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kInstallerWindowComponentId, kHeightProperty),
            250);
  WriteIntegerProperty(kInstallerWindowId, kBrowseButtonId, kWidthProperty, 60);
  RECT area{};
  GetWindowRect(Control(kBrowseButtonId), &area);
  EXPECT_EQ(area.right - area.left, Scaled(60));
  EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kBrowseButtonId, kWidthProperty), 60);
  EXPECT_EQ(ReadIntegerProperty(kInstallerWindowId, kBrowseButtonId, kLeftProperty), 293);
}

}  // namespace
