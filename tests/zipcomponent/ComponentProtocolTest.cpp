// The component as a host meets it: the host link, the interface table, the
// kind data, and the window's creation, painting and end.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/zipcomponent/ComponentFixture.h"
#include "win/GdiScopes.h"
#include "zipcomponent/HostLink.h"
#include "zipcomponent/ZipComponent.h"
#include "zipcomponent/ZipComponentWindow.h"

namespace {

// Answers 55, unlike the 0 that the fake host gives for an unknown code, so if this routine were
// stored by mistake the next HostNotify would show it.
std::int32_t __stdcall OtherHostRoutine(std::int32_t, std::uint32_t, std::uint32_t) {
  return 55;
}

using ComponentProtocol = ComponentFixture;

TEST_F(ComponentProtocol, LibraryNotifyStoresOnlyForCodeOne) {
  // The fixture has already stored the fake host with the accepted code, so each of these calls
  // must be refused with -1 and leave that link in place.
  for (std::int32_t code : {0, 2, 3, -1, 1000}) {
    EXPECT_EQ(LibraryNotify(code, reinterpret_cast<std::uint32_t>(&OtherHostRoutine), 0), -1)
        << code;
  }
  // Still the fake host: an unknown code reaches it and is recorded.
  EXPECT_EQ(HostNotify(12345, 1, 2), 0);
  EXPECT_EQ(host.unknownCodes, std::vector<std::int32_t>{12345});
}

TEST_F(ComponentProtocol, InterfaceTable) {
  EXPECT_EQ(reinterpret_cast<void*>(GetComponentInterface(1)),
            reinterpret_cast<void*>(&CreateComponentWindow));
  for (std::int32_t number : {0, 2, 3, 7, 8, -1, 1000}) {
    EXPECT_EQ(GetComponentInterface(number), nullptr) << number;
  }

  auto four = reinterpret_cast<Interface4Routine>(GetComponentInterface(4));
  ASSERT_NE(four, nullptr);
  // Starts nonzero, so the 0 read back proves that the routine wrote through the pointer. The call
  // after it shows that a null pointer is accepted too.
  std::uint32_t out = 0xDEADBEEF;
  EXPECT_EQ(four(1, 2, 3, &out), 0);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(four(1, 2, 3, nullptr), 0);

  auto five = reinterpret_cast<Interface5Routine>(GetComponentInterface(5));
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five(0xFFFFFFFF), 0);

  auto six = reinterpret_cast<Interface6Routine>(GetComponentInterface(6));
  ASSERT_NE(six, nullptr);
  EXPECT_EQ(six(1, 2, 3), 0);
}

TEST_F(ComponentProtocol, KindData) {
  const ComponentKind& kind = ZipComponentKind();
  EXPECT_STREQ(kind.kindName, "ZIP\xD1\xB9\xCB\xF5");  // ZIP压缩
  EXPECT_STREQ(kind.englishTag, "ZIP");
  EXPECT_EQ(kind.kindFlags, 0x8040u);
  EXPECT_EQ(kind.libraryNotify, &LibraryNotify);
  EXPECT_EQ(kind.getInterface, &GetComponentInterface);
  ASSERT_EQ(kind.operationCount, 1);
  EXPECT_STREQ(kind.operations[0].name, "ExtractArchive");
  EXPECT_NE(kind.operations[0].routine, nullptr);
}

TEST_F(ComponentProtocol, WindowAsCreated) {
  HWND window = component->base.handle;
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(component->windowId, kWindowId);
  EXPECT_EQ(component->controlId, kControlId);
  EXPECT_EQ(GetParent(window), parent);
  // The control id 9 is kept in the component's object and is not given to Windows as the child
  // id, so GetDlgCtrlID cannot be used to find the control.
  EXPECT_EQ(GetDlgCtrlID(window), 0);
  EXPECT_EQ(GetWindowTextLengthA(window), 0);
  // The fixture passes a style of 0, so these three bits are what the component adds by itself.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
            WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER);
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), 0);
  EXPECT_EQ(GetClassLongA(window, GCL_STYLE), static_cast<DWORD>(CS_DBLCLKS));
  EXPECT_EQ(GetClassLongPtrA(window, GCLP_HCURSOR), 0);
  // Without a class brush Windows erases nothing, so the component's own painting has to cover the
  // whole client area.
  EXPECT_EQ(GetClassLongPtrA(window, GCLP_HBRBACKGROUND), 0);
  EXPECT_EQ(GetClassLongPtrA(window, GCLP_HICON), 0);
  char className[64] = {};
  GetClassNameA(window, className, sizeof(className));
  EXPECT_STRNE(className, "STATIC");
}

TEST_F(ComponentProtocol, CreationUsesStylePositionSizeAndIds) {
  auto create = reinterpret_cast<CreateComponentWindowRoutine>(GetComponentInterface(1));
  // The ignored values carry garbage; the used ones are the 3rd, 4th, 7th to 12th.
  ComponentWindow* created = create(0xAAAAAAAA, 0xBBBBBBBB, WS_VISIBLE | WS_DISABLED,
                                    reinterpret_cast<std::uint32_t>(parent), 0xCCCCCCCC, 0xDDDDDDDD,
                                    11, 13, 57, 31, 21, 22, 0xEEEEEEEE, 0xFFFFFFFF);
  ASSERT_NE(created, nullptr);
  auto* object = reinterpret_cast<ZipComponentWindow*>(created);
  EXPECT_EQ(object->windowId, 21u);
  EXPECT_EQ(object->controlId, 22u);
  HWND window = object->base.handle;
  // The caller's two bits are kept and the component's own three are added to them.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
            WS_VISIBLE | WS_DISABLED | WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER);
  RECT bounds{};
  GetWindowRect(window, &bounds);
  // GetWindowRect answers screen coordinates. Mapping the rectangle as two points, top left and
  // bottom right, turns them into the parent's client coordinates, in which 11 and 13 were given.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
  EXPECT_EQ(bounds.left, 11);
  EXPECT_EQ(bounds.top, 13);
  EXPECT_EQ(bounds.right - bounds.left, 57);
  EXPECT_EQ(bounds.bottom - bounds.top, 31);
  EXPECT_TRUE(DestroyWindow(window));
  using Pair = std::pair<std::uint32_t, std::uint32_t>;
  // The fixture's own control, 7 and 9, is still alive, so the list holds just the window
  // destroyed here.
  EXPECT_EQ(host.destroyed, (std::vector<Pair>{{21, 22}}));
}

// Without bitmap 104 in this module, painting fills the client area with
// the component's background colour: read back at its corners and centre.
TEST_F(ComponentProtocol, PaintingFillsTheBackgroundColour) {
  // The parent has to be shown, because a child of a hidden window is not painted. Its 200 by 120
  // size leaves room for the 60 by 40 child at 10, 10.
  SetWindowPos(parent, HWND_TOP, 40, 40, 200, 120, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  auto create = reinterpret_cast<CreateComponentWindowRoutine>(GetComponentInterface(1));
  ComponentWindow* created = create(0, 0, WS_VISIBLE, reinterpret_cast<std::uint32_t>(parent), 0, 0,
                                    10, 10, 60, 40, 21, 22, 0, 0);
  ASSERT_NE(created, nullptr);
  HWND window = reinterpret_cast<ZipComponentWindow*>(created)->base.handle;
  // Sends WM_PAINT straight to the window procedure, so the test needs no message loop.
  UpdateWindow(window);
  RECT client{};
  GetClientRect(window, &client);
  // With a width of 2 the sampled columns 0, 1 and 1 would coincide; from 3 on, left, middle and
  // right are different pixels. The same holds for the height.
  ASSERT_GT(client.right, 2);
  ASSERT_GT(client.bottom, 2);
  {
    // Red first, so that only the component's own painting (and not the
    // button face of a parent) can bring the colour back.
    WindowDc dc(window);
    ASSERT_TRUE(dc);
    GdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
    FillRect(dc.Get(), &client, red.Get());
    // Proves first that pixels written to this DC can be read back, so that a match further down
    // means something.
    ASSERT_EQ(GetPixel(dc.Get(), client.right / 2, client.bottom / 2), RGB(255, 0, 0));
    // FALSE asks for no background erase, which leaves the red in place until WM_PAINT is handled.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    const POINT points[] = {{0, 0},
                            {client.right - 1, 0},
                            {client.right / 2, client.bottom / 2},
                            {0, client.bottom - 1},
                            {client.right - 1, client.bottom - 1}};
    for (const POINT& point : points) {
      EXPECT_EQ(GetPixel(dc.Get(), point.x, point.y), kComponentBackground)
          << point.x << "," << point.y;
    }
  }
  EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(ComponentProtocol, CreationThatFailsAnswersNoneAndTellsTheHostNothing) {
  // The ids 31 and 32 are used nowhere else in this test, so a notice sent for the failed window
  // would stand out in the list.
  auto create = reinterpret_cast<CreateComponentWindowRoutine>(GetComponentInterface(1));
  // A child window without a parent cannot be made.
  EXPECT_EQ(create(0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 31, 32, 0, 0), nullptr);
  EXPECT_TRUE(host.destroyed.empty());
}

TEST_F(ComponentProtocol, DestroyingTheFormSendsControlDestroyedOnce) {
  HWND window = component->base.handle;
  ASSERT_TRUE(DestroyWindow(parent));
  // Keeps tear-down from using a handle value that Windows may have given to another window by
  // then.
  parent = nullptr;
  EXPECT_FALSE(IsWindow(window));
  using Pair = std::pair<std::uint32_t, std::uint32_t>;
  // The child is destroyed by way of its parent, and that path too must report the control exactly
  // once, with the ids given at creation.
  EXPECT_EQ(host.destroyed, (std::vector<Pair>{{kWindowId, kControlId}}));
}

}  // namespace
