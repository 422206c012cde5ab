// The installer and the uninstaller as a screen reader meets them: every
// visible control of pages 0, 1 and 2 and of the uninstaller's two boxes
// asked, from this process, for its accessible object (oleacc's
// AccessibleObjectFromWindow) and that object's name, role, value and state,
// as a reader asks them. Every case logs what it was told.
//
// Wine 8's oleacc gives its proxies a name (a static's or button's text, an
// edit box's from the static before it in the stacking order), an edit
// box's role and value, and a generic client role elsewhere; it has no proxy
// of its own for the progress bar, whose value it leaves unanswered (the
// system's proxy for the common progress control reports the position as a
// percentage). Roles and values are checked where Wine gives them.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/AccessibleView.h"
#include "tests/e2e/InstallerDriver.h"
#include "tests/e2e/ZeroEntryProduct.h"
#include "tests/support/AppsEntryValues.h"
#include "tests/support/FileTree.h"
#include "win/ComScopes.h"

namespace {

using e2e::AccessibleFacts;
using e2e::InstallerDriver;
using e2e::MessageBoxView;
using e2e::Page;
using e2e::Wide;

// "程序安装", "安装路径", "正在安装...".
constexpr wchar_t kTitleText[] = L"\x7A0B\x5E8F\x5B89\x88C5";
constexpr wchar_t kPathLabelText[] = L"\x5B89\x88C5\x8DEF\x5F84";
constexpr wchar_t kInstallingText[] = L"\x6B63\x5728\x5B89\x88C5...";
// The uninstaller's "Norvane卸载", "确定要卸载 Norvane 吗？", "Norvane 已成功卸载"
// and the question's 是 as Wine's Chinese resources label it, "是(&Y)".
constexpr wchar_t kUninstallCaption[] = L"Norvane\x5378\x8F7D";
constexpr wchar_t kQuestion[] = L"\x786E\x5B9A\x8981\x5378\x8F7D Norvane \x5417\xFF1F";
constexpr wchar_t kUninstalled[] = L"Norvane \x5DF2\x6210\x529F\x5378\x8F7D";
constexpr wchar_t kYes[] = L"\x662F(&Y)";

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"garbage";
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = L"garbage";
  GetWindowTextW(window, text, 512);
  return text;
}

// One visible control and what the reader was told of it.
struct Told {
  HWND window;
  std::wstring className;
  std::wstring text;
  AccessibleFacts facts;
};

// Every visible control below window, the installer's header-less
// container (a bare window that holds the pages' controls) left out.
std::vector<Told> AskVisibleControls(HWND window) {
  std::vector<Told> told;
  for (HWND child : e2e::VisibleDescendants(window)) {
    if (GetWindow(child, GW_CHILD) != nullptr && GetParent(child) == window &&
        TextOf(child).empty())
      continue;
    told.push_back({child, ClassOf(child), TextOf(child), e2e::AskAccessible(child)});
    std::cout << "  " << e2e::DescribeAccessible(child, told.back().facts) << "\n";
  }
  return told;
}

const Told* Find(const std::vector<Told>& told, const wchar_t* className, const wchar_t* text) {
  for (const Told& control : told) {
    if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, control.className.c_str(), -1, className,
                       -1) == CSTR_EQUAL &&
        (text == nullptr || control.text == text))
      return &control;
  }
  return nullptr;
}

// The visible controls whose name must be their text: class, text.
struct Named {
  const wchar_t* className;
  const wchar_t* text;
};

void ExpectNamedByText(const std::vector<Told>& told, const std::vector<Named>& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Named& control = expected[i];
    SCOPED_TRACE(testing::Message() << "expected control " << i);
    const Told* found = Find(told, control.className, control.text);
    ASSERT_NE(found, nullptr) << "no visible control of that class and text";
    EXPECT_TRUE(found->facts.object);
    EXPECT_EQ(found->facts.name, std::wstring(control.text));
  }
}

class AccessibilityRoad : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(com.Result()));
    scratch = std::make_unique<ScratchDirectory>("e2e-accessibility-case");
    ASSERT_TRUE(CreateDirectoryA(Temporary().c_str(), nullptr));
    DeleteAppsEntry();
  }
  void TearDown() override {
    installer.reset();
    e2e::WaitForProcessesNamed(L"Uninstall.exe");
    DeleteAppsEntry();
    scratch.reset();
  }

  std::string Temporary() const { return *scratch / "temp"; }
  std::string Directory() const { return *scratch / "installed"; }

  // settings: more variables for the installer's environment.
  void Start(const std::wstring& executable, std::vector<EnvironmentSetting> settings = {}) {
    installer = std::make_unique<InstallerDriver>();
    settings.push_back({L"TEMP", Wide(Temporary())});
    settings.push_back({L"TMP", Wide(Temporary())});
    ASSERT_TRUE(installer->Start({executable, Wide(scratch->Path()), settings}))
        << "no installer window";
  }

  ComInitialization com;
  std::unique_ptr<ScratchDirectory> scratch;
  std::unique_ptr<InstallerDriver> installer;
};

TEST_F(AccessibilityRoad, PageZeroNamesThePathBoxAfterItsLabelAndReadsEveryText) {
  Start(e2e::SetupExecutablePath());
  EXPECT_EQ(e2e::ProcessHasModule(installer->ProcessId(), L"oleacc.dll"), false)
      << "the installer loads oleacc before any reader asks";
  ASSERT_TRUE(installer->TypePath(L"D:\\Norvane"));

  std::cout << "page 0:\n";
  const std::vector<Told> told = AskVisibleControls(installer->Window());
  EXPECT_EQ(told.size(), 5u);
  ExpectNamedByText(told, {{L"Static", kTitleText},
                           {L"Static", kPathLabelText},
                           {L"Button", e2e::kBrowseText},
                           {L"Button", e2e::kInstallText}});
  const Told* path = Find(told, L"Edit", nullptr);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->facts.name, std::wstring(kPathLabelText));
  EXPECT_EQ(path->facts.role, ROLE_SYSTEM_TEXT);
  EXPECT_EQ(path->facts.value, std::wstring(L"D:\\Norvane"));
  ASSERT_TRUE(path->facts.state.has_value());
  EXPECT_EQ(*path->facts.state & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED)
      << "the caret is there";

  const AccessibleFacts window = e2e::AskAccessible(installer->Window());
  EXPECT_EQ(window.name, std::wstring(e2e::kInstallerCaption));
  EXPECT_EQ(e2e::ProcessHasModule(installer->ProcessId(), L"oleacc.dll"), true)
      << "the path box's name is not the installer's own answer";
  EXPECT_TRUE(installer->Close());
  EXPECT_EQ(installer->WaitForExit(), 0u);
}

// Asked while the installer unpacks: a product of one large file, held
// half-way through it, asked while the bar shows 33 (the large file, the
// third of three entries, being written), the installer's thread answering
// between its looks at its queue. The installation is ended by the driver
// afterwards.
TEST_F(AccessibilityRoad, PageOneReadsItsLabelAndTheBarWhileUnpacking) {
  const std::string held = *scratch / "held";
  Start(e2e::ZeroEntrySetupPath(), e2e::HeldHalfWayThroughTheLargeFile(Wide(held)));
  ASSERT_TRUE(installer->TypePath(Wide(Directory())));
  ASSERT_TRUE(installer->Press(e2e::kInstallText));
  // The limit guards against a hang only: held, the page and the bar stay.
  bool writingLargeFile = false;
  for (DWORD start = GetTickCount(); !writingLargeFile && GetTickCount() - start < 60000;
       Sleep(20)) {
    writingLargeFile = PathExists(held) && installer->VisiblePage() == Page::kProgress &&
                       installer->BarPosition() == std::optional<int>(33);
  }
  ASSERT_TRUE(writingLargeFile) << "the large file was never seen being written";

  std::cout << "page 1:\n";
  const std::vector<Told> told = AskVisibleControls(installer->Window());
  EXPECT_EQ(told.size(), 2u);
  ExpectNamedByText(told, {{L"Static", kInstallingText}});
  const Told* bar = Find(told, PROGRESS_CLASSW, nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->facts.object);
  if (bar->facts.value)
    EXPECT_EQ(*bar->facts.value, L"33%");
  EXPECT_EQ(installer->VisiblePage(), Page::kProgress) << "the unpacking ended meanwhile";
  EXPECT_EQ(installer->BarPosition(), 33);
}

TEST_F(AccessibilityRoad, PageTwoAndTheUninstallersBoxesReadTheirTexts) {
  Start(e2e::SetupExecutablePath());
  ASSERT_TRUE(installer->TypePath(Wide(Directory())));
  ASSERT_TRUE(installer->PressInstallAndWait().finishedPage);
  std::cout << "page 2:\n";
  const std::vector<Told> told = AskVisibleControls(installer->Window());
  EXPECT_EQ(told.size(), 1u);
  ExpectNamedByText(told, {{L"Button", e2e::kFinishText}});
  ASSERT_TRUE(installer->Close());
  ASSERT_EQ(installer->WaitForExit(), 0u);

  // The uninstaller's boxes are the system's message boxes: their text is a
  // static the reader reads, the dialog is named by its caption.
  const std::optional<std::wstring> command = AppsEntryText(L"UninstallString");
  ASSERT_TRUE(command.has_value());
  InstallerDriver uninstaller;
  ASSERT_TRUE(uninstaller.StartCommandLine(
      *command,
      {{}, Wide(scratch->Path()), {{L"TEMP", Wide(Temporary())}, {L"TMP", Wide(Temporary())}}}));
  const auto askBox = [](const MessageBoxView& box, const wchar_t* text) {
    const std::vector<Told> shown = AskVisibleControls(box.handle);
    ExpectNamedByText(shown, {{L"Static", text}});
    EXPECT_EQ(e2e::AskAccessible(box.handle).name, std::wstring(kUninstallCaption));
    for (const std::wstring& button : box.buttons) {
      const Told* found = Find(shown, L"Button", button.c_str());
      ASSERT_NE(found, nullptr);
      EXPECT_TRUE(found->facts.name.has_value());
    }
  };
  const std::optional<MessageBoxView> question = uninstaller.WaitForMessageBox();
  ASSERT_TRUE(question.has_value());
  std::cout << "the uninstaller's question:\n";
  askBox(*question, kQuestion);
  ASSERT_TRUE(uninstaller.AnswerMessageBox(*question, kYes));
  const std::optional<MessageBoxView> finished = uninstaller.WaitForMessageBox();
  ASSERT_TRUE(finished.has_value());
  std::cout << "the uninstaller's end box:\n";
  askBox(*finished, kUninstalled);
  ASSERT_TRUE(uninstaller.DismissMessageBox(*finished));
  EXPECT_EQ(uninstaller.WaitForExit(), 0u);
}

}  // namespace
