#include <memory>

#include <gtest/gtest.h>

#include "RecordingWindows.h"
#include "windowframework/SharedProcedures.h"

namespace {

constexpr const char16_t* ViewClass = u"FrameworkTestView";

TEST(MSWindowsDefaultClassTest, CreateRegistersTheClassAndBindsOnWmCreate)
{
    TestWindow view(ViewClass, u"View");
    TestWindow otherName(ViewClass, u"view");
    ASSERT_TRUE(view.Create(nullptr, nullptr));
    HWND hwnd = view.Window();
    ASSERT_TRUE(IsWindow(hwnd));

    // WM_NCCREATE came before the object knew its window and got the
    // default (which lets creation go on); WM_CREATE carried the names.
    ASSERT_FALSE(view.handed.empty());
    EXPECT_EQ(view.handed[0].message, WM_CREATE);
    EXPECT_FALSE(view.Got(WM_NCCREATE));
    EXPECT_TRUE(otherName.handed.empty());
    EXPECT_EQ(otherName.Window(), nullptr);

    SendMessageW(hwnd, WM_USER + 1, 2, 3);
    EXPECT_EQ(view.handed.back().message, WM_USER + 1);

    WNDCLASSW registered{};
    ASSERT_TRUE(GetClassInfoW(nullptr, ViewClass, &registered));
    EXPECT_EQ(registered.lpfnWndProc, &SharedWindowProc);
    EXPECT_EQ(registered.style, CS_HREDRAW | CS_VREDRAW);

    EXPECT_TRUE(view.Destroy());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(view.Window(), nullptr);
    EXPECT_TRUE(view.Got(WM_DESTROY));
    EXPECT_FALSE(GetClassInfoW(nullptr, ViewClass, &registered));
    // Nothing left to destroy.
    EXPECT_FALSE(view.Destroy());
}

TEST(MSWindowsDefaultClassTest, CreationMessagesWithoutACreateStructMatchNothing)
{
    // A sheet callback's initialized code has WM_CREATE's value and no
    // create structure; an unbound window object must simply decline it.
    TestWindow view(ViewClass, u"View");
    TestWindow helper(ViewClass, u"Helper");
    ASSERT_TRUE(helper.Create(nullptr, nullptr));
    EXPECT_EQ(SharedPropSheetCallback(helper.Window(), WM_CREATE, 0), 0);
    EXPECT_EQ(view.Window(), nullptr);

    CREATESTRUCTW byAtom{};
    byAtom.lpszClass = MAKEINTRESOURCEW(5);
    byAtom.lpszName = u"View";
    EXPECT_FALSE(view.MatchCreateStruct(0, reinterpret_cast<LPARAM>(&byAtom)));
    CREATESTRUCTW unnamed{};
    unnamed.lpszClass = ViewClass;
    EXPECT_FALSE(view.MatchCreateStruct(0, reinterpret_cast<LPARAM>(&unnamed)));
    TestWindow untitled(ViewClass, nullptr);
    EXPECT_TRUE(untitled.MatchCreateStruct(0, reinterpret_cast<LPARAM>(&unnamed)));
    EXPECT_TRUE(helper.Destroy());
}

TEST(MSWindowsDefaultClassTest, AWindowCreatedDuringAnothersWmCreateBindsItsOwnObject)
{
    constexpr const char16_t* ChildClass = u"FrameworkTestChild";
    TestWindow frame(ViewClass, u"Frame");
    std::unique_ptr<TestWindow> child;
    std::unique_ptr<TestWindow> twin;
    frame.answer = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_CREATE)
            return std::nullopt;
        child = std::make_unique<TestWindow>(ChildClass, u"Child", WS_CHILD | WS_VISIBLE);
        EXPECT_TRUE(child->Create(nullptr, hwnd));
        // Made now, with the frame's own names: the walk under way passes it by.
        twin = std::make_unique<TestWindow>(ViewClass, u"Frame");
        return 0;
    };
    ASSERT_TRUE(frame.Create(nullptr, nullptr));
    ASSERT_TRUE(child);
    EXPECT_EQ(GetParent(child->Window()), frame.Window());
    EXPECT_NE(child->Window(), frame.Window());
    ASSERT_FALSE(child->handed.empty());
    EXPECT_EQ(child->handed[0].message, WM_CREATE);
    EXPECT_EQ(child->handed[0].hwnd, child->Window());
    EXPECT_EQ(twin->Window(), nullptr);
    EXPECT_TRUE(twin->handed.empty());

    // The frame's messages are the frame's alone.
    const std::size_t childCount = child->handed.size();
    SendMessageW(frame.Window(), WM_USER, 0, 0);
    EXPECT_EQ(frame.handed.back().message, WM_USER);
    EXPECT_EQ(child->handed.size(), childCount);

    // Destroying the frame takes the child window along; the child object
    // stays bound to the gone window until it is destroyed itself.
    EXPECT_TRUE(frame.Destroy());
    EXPECT_TRUE(child->Got(WM_DESTROY));
    EXPECT_FALSE(child->Destroy());
    child.reset();
    EXPECT_TRUE(UnregisterClassW(ChildClass, nullptr));
}

TEST(MSWindowsDefaultClassTest, AWindowObjectMayDeleteItselfOnItsLastMessage)
{
    auto* view = new TestWindow(ViewClass, u"View");
    view->answer = [view](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_NCDESTROY)
            delete view;
        return std::nullopt;
    };
    ASSERT_TRUE(view->Create(nullptr, nullptr));
    HWND hwnd = view->Window();
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(UnregisterClassW(ViewClass, nullptr));
}

} // namespace
