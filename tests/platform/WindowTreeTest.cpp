/*
 * Checks the life of window classes and windows: registering, creating, finding, relating, moving,
 * showing and destroying them. Much of it rests on the order of messages in the fixture's log,
 * read after the call that caused them. Tests that register further classes destroy those windows
 * and unregister the classes themselves, as TearDown knows just the fixture's own class.
 * Procedures written as plain functions share state with their tests through variables at file
 * level.
 */
#include <set>
#include <string>

#include "WindowFixture.h"
#include "platform/errors.h"
#include "platform/process.h"

using WindowTreeTest = WindowFixture;

TEST_F(WindowTreeTest, ClassesAreRegisteredOnceByNameWithoutCase)
{
    WNDCLASSW again{};
    again.lpfnWndProc = DefWindowProcW;
    again.lpszClassName = u"testwindow";
    // SetUp has already registered TestWindow, and the different case does not make this a new
    // name.
    EXPECT_EQ(RegisterClassW(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    WNDCLASSW info{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"TESTWINDOW", &info));
    // The lookup ignores case, but the name comes back as it was spelled at registration.
    EXPECT_EQ(std::u16string(info.lpszClassName), u"TestWindow");

    HWND window = Top();
    // A class stays while a window of it exists; the window has to be destroyed first.
    EXPECT_FALSE(UnregisterClassW(ClassName, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(window);
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

namespace {

// Window procedures cannot capture anything, so the counts live here, one for each procedure.
int firstCreates = 0;
int secondCreates = 0;

LRESULT CountingFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The comparison adds 1 for WM_CREATE and 0 for anything else.
    firstCreates += message == WM_CREATE;
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CountingSecond(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    secondCreates += message == WM_CREATE;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// Two libraries may each hold a copy of the same code registering the same
// class name; each must get its own procedure.
TEST_F(WindowTreeTest, EachInstanceKeepsItsOwnClassOfTheSameName)
{
    const HINSTANCE first = RegisterModule(u"TwinFirst.dll", u"1.0", ModuleKind::Library);
    const HINSTANCE second = RegisterModule(u"TwinSecond.dll", u"1.0", ModuleKind::Library);
    WNDCLASSW twin{};
    twin.lpszClassName = u"Twin";
    twin.lpfnWndProc = CountingFirst;
    twin.hInstance = first;
    ASSERT_NE(RegisterClassW(&twin), 0);
    // Within one instance the name is still taken; the same structure is accepted below once it
    // names the other instance.
    EXPECT_EQ(RegisterClassW(&twin), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // While the name is unique, any instance finds it.
    WNDCLASSW info{};
    EXPECT_TRUE(GetClassInfoW(nullptr, u"TWIN", &info));
    twin.lpfnWndProc = CountingSecond;
    twin.hInstance = second;
    ASSERT_NE(RegisterClassW(&twin), 0);
    // Two instances now have a class of this name, so a lookup without an instance is ambiguous
    // and fails.
    EXPECT_FALSE(GetClassInfoW(nullptr, u"Twin", &info));

    HWND fromSecond = CreateWindowExW(0, u"Twin", u"", 0, 0, 0, 1, 1, nullptr, nullptr, second, nullptr);
    HWND fromFirst = CreateWindowExW(0, u"Twin", u"", 0, 0, 0, 1, 1, nullptr, nullptr, first, nullptr);
    // Both windows were made from the same name. One call to each procedure shows that the
    // instance chose between them; a mix-up would give 2 and 0.
    EXPECT_EQ(firstCreates, 1);
    EXPECT_EQ(secondCreates, 1);
    DestroyWindow(fromSecond);
    EXPECT_TRUE(UnregisterClassW(u"Twin", second));
    // With its own class gone, the second instance finds the first one's, since the name is unique
    // again.
    ASSERT_TRUE(GetClassInfoW(second, u"Twin", &info));
    EXPECT_EQ(info.lpfnWndProc, &CountingFirst);
    DestroyWindow(fromFirst);
    EXPECT_TRUE(UnregisterClassW(u"Twin", first));
}

TEST_F(WindowTreeTest, CreationSendsTheCreateStructWithTheCallersStrings)
{
    std::u16string className;
    std::u16string name;
    std::u16string textAtCreate;
    // The strings are copied during the message, because the structure and its pointers are not
    // meant to outlive it. The title can already be read from the window at this point.
    anyWindow = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            className = create->lpszClass;
            name = create->lpszName;
            char16_t text[32];
            GetWindowTextW(window, text, 32);
            textAtCreate = text;
        }
        return std::nullopt;
    };
    HWND window = Top(u"Vorn");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(className, u"TestWindow");
    EXPECT_EQ(name, u"Vorn");
    EXPECT_EQ(textAtCreate, u"Vorn");

    std::vector<UINT> order;
    // The handler's own GetWindowTextW puts a WM_GETTEXT in the log in the middle of the creation,
    // so it is left out of the order.
    for (const Received& r : log)
        if (r.window == window && r.message != WM_GETTEXT)
            order.push_back(r.message);
    // More messages may follow, so just the first four are fixed.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], WM_NCCREATE);
    EXPECT_EQ(order[1], WM_CREATE);
    EXPECT_EQ(order[2], WM_SIZE);
    EXPECT_EQ(order[3], WM_MOVE);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(WindowTreeTest, RefusedCreationLeavesNoWindow)
{
    // The two messages refuse in different ways: WM_NCCREATE with FALSE, WM_CREATE with -1.
    for (UINT refuse : {WM_NCCREATE, WM_CREATE}) {
        log.clear();
        anyWindow = [refuse](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == refuse)
                return refuse == WM_CREATE ? -1 : FALSE;
            return std::nullopt;
        };
        EXPECT_EQ(Top(), nullptr);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().message, WM_NCDESTROY);
        // Creation returned null, so the handle of the refused window is known from the log alone.
        EXPECT_FALSE(IsWindow(log.back().window));
    }
}

TEST_F(WindowTreeTest, ParentIsDestroyedBeforeItsChildrenAndFreedAfterThem)
{
    HWND parent = Top();
    HWND child = Child(parent, 1);
    HWND grandchild = Child(child, 2);
    // The child is passed as owner, but its top-level parent takes that place. This is why
    // destroying the parent takes this window along.
    HWND owned = CreateWindowExW(0, ClassName, u"Owned", WS_POPUP, 0, 0, 10, 10, child, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent); // owners are top-level windows
    log.clear();
    ASSERT_TRUE(DestroyWindow(parent));

    std::vector<std::pair<HWND, UINT>> order;
    for (const Received& r : log)
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            order.emplace_back(r.window, r.message);
    // The owned window goes completely before its owner starts. WM_DESTROY then runs down from
    // parent to grandchild, and WM_NCDESTROY runs back up, so each window's children are gone when
    // its own last message comes.
    const std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {parent, WM_DESTROY},    {child, WM_DESTROY},
        {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},   {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND window : {parent, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTreeTest, HandlesAreNeverReused)
{
    std::set<HWND> seen;
    for (int i = 0; i < 50; ++i) {
        HWND window = Top();
        // Each window is destroyed before the next is made, which gives every chance for a handle
        // to come back. The insertion reports false for one already seen.
        EXPECT_TRUE(seen.insert(window).second);
        // The low bit must stay clear, as SetForegroundWindow uses it as a flag.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(window) & 1, 0u);
        DestroyWindow(window);
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(WindowTreeTest, FindWindowSeesTopLevelWindowsByClassAndTitle)
{
    HWND hidden = Top(u"Sheet", 0);
    HWND disabled = Top(u"Other", WS_VISIBLE | WS_DISABLED);
    Child(disabled, 5); // children are never found
    // Neither hiding nor disabling a window keeps it from being found.
    EXPECT_EQ(FindWindowW(nullptr, u"Sheet"), hidden);
    EXPECT_EQ(FindWindowW(u"testWINDOW", u"Other"), disabled);
    EXPECT_EQ(FindWindowW(nullptr, u"sheet"), nullptr); // titles compare exactly
    EXPECT_EQ(FindWindowW(nullptr, u"Child"), nullptr);
    EXPECT_EQ(FindWindowW(u"NoSuchClass", nullptr), nullptr);
    // Both windows fit, and the test does not depend on which one is met first.
    HWND any = FindWindowW(ClassName, nullptr);
    EXPECT_TRUE(any == hidden || any == disabled);
    EXPECT_EQ(FindWindowW(nullptr, u"Desktop"), GetDesktopWindow());
}

TEST_F(WindowTreeTest, TreeRelations)
{
    HWND parent = Top();
    HWND first = Child(parent, 10);
    HWND second = Child(parent, 11);
    EXPECT_EQ(GetParent(first), parent);
    EXPECT_EQ(GetParent(parent), nullptr);
    EXPECT_TRUE(IsChild(parent, first));
    EXPECT_FALSE(IsChild(first, parent));
    // Newer children are in front.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
    EXPECT_EQ(GetDlgItem(parent, 10), first);
    EXPECT_EQ(GetDlgCtrlID(second), 11);

    HWND other = Top();
    // Returns the former parent. The child then belongs to other alone.
    EXPECT_EQ(SetParent(first, other), parent);
    EXPECT_EQ(GetParent(first), other);
    EXPECT_FALSE(IsChild(parent, first));
}

TEST_F(WindowTreeTest, TextAndWindowData)
{
    HWND window = Top(u"Before");
    EXPECT_TRUE(SetWindowTextW(window, u"After"));
    EXPECT_EQ(GetWindowTextLengthW(window), 5);
    char16_t text[4];
    // The size includes the terminating zero, so four characters leave room for three of After.
    EXPECT_EQ(GetWindowTextW(window, text, 4), 3);
    EXPECT_EQ(std::u16string(text), u"Aft");

    int object = 0;
    // Returns the previous value, which is 0 for a new window. The slot is wide enough for a
    // pointer.
    EXPECT_EQ(SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetWindowLongW(window, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&object));
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);
    // No handle (a thread message's): harmless.
    EXPECT_EQ(GetWindowLongW(nullptr, GWL_WNDPROC), 0);
    EXPECT_EQ(SetWindowLongW(nullptr, GWL_WNDPROC, 1), 0);

    WNDCLASSW withExtra{};
    withExtra.lpfnWndProc = DefWindowProcW;
    // Room for two values, at offsets 0 and sizeof(LONG_PTR). An offset of twice that size is the
    // first one past the end and reads as 0.
    withExtra.cbWndExtra = 2 * sizeof(LONG_PTR);
    withExtra.lpszClassName = u"WithExtra";
    ASSERT_NE(RegisterClassW(&withExtra), 0);
    HWND extra = CreateWindowExW(0, u"WithExtra", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The 0 is the slot's earlier content: extra bytes start out cleared.
    EXPECT_EQ(SetWindowLongW(extra, sizeof(LONG_PTR), -5), 0);
    EXPECT_EQ(GetWindowLongW(extra, sizeof(LONG_PTR)), -5);
    EXPECT_EQ(GetWindowLongW(extra, 2 * sizeof(LONG_PTR)), 0); // beyond the extra bytes
    DestroyWindow(extra);
    EXPECT_TRUE(UnregisterClassW(u"WithExtra", nullptr));
}

namespace {

// The procedure that was replaced. It must be set before a message is passed on, since Subclass
// calls it for everything except WM_USER.
WNDPROC kept = nullptr;
int subclassCalls = 0;

LRESULT Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++subclassCalls;
    if (message == WM_USER)
        return 42;
    return CallWindowProcW(kept, window, message, wParam, lParam);
}

} // namespace

TEST_F(WindowTreeTest, SubclassingKeepsThePreviousProcedure)
{
    HWND window = Top();
    kept = reinterpret_cast<WNDPROC>(SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    ASSERT_NE(kept, nullptr);
    // Answered by Subclass itself, so the fixture's procedure does not see it.
    EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 42);
    log.clear();
    SendMessageW(window, WM_USER + 1, 7, 8);
    // This message is passed on and so reaches the fixture's log, with its parameters unchanged.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].wParam, 7u);
    // Both messages went through Subclass, the one it answered and the one it passed on.
    EXPECT_EQ(subclassCalls, 2);
    // Puts the fixture's procedure back, so that TearDown destroys the window without going
    // through Subclass.
    SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(kept));
}

TEST_F(WindowTreeTest, Geometry)
{
    HWND top = CreateWindowExW(0, ClassName, u"Frame", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    created.push_back(top);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(top, &rect));
    // With default placement the frame gets the area from 0, 26 to 240, 320; the sums below build
    // on this origin.
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 26);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 320);

    HWND child = Child(top, 1, {5, 6, 25, 36});
    ASSERT_TRUE(GetWindowRect(child, &rect));
    EXPECT_EQ(rect.left, 5);
    // Window rectangles are in screen coordinates: the child's top of 6 plus the frame's 26 gives
    // 32. Its client rectangle starts at 0, 0 instead, so its right and bottom are the size, 20 by
    // 30.
    EXPECT_EQ(rect.top, 32);
    ASSERT_TRUE(GetClientRect(child, &rect));
    EXPECT_EQ(rect.right, 20);
    EXPECT_EQ(rect.bottom, 30);
    POINT point{1, 2};
    ClientToScreen(child, &point);
    // The child's origin on the screen is 5, 32, so 1, 2 becomes 6, 34, and the way back restores
    // it.
    EXPECT_EQ(point.x, 6);
    EXPECT_EQ(point.y, 34);
    ScreenToClient(child, &point);
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, 2);
    // On the screen the child covers 5 to 25 across and 32 to 62 down. The point 10, 40 lies
    // inside it, while 100, 100 lies in the frame alone.
    EXPECT_EQ(WindowFromPoint(POINT{10, 40}), child);
    EXPECT_EQ(WindowFromPoint(POINT{100, 100}), top);

    log.clear();
    ASSERT_TRUE(MoveWindow(child, 0, 0, 40, 50, TRUE));
    const std::vector<Received> sizes = Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lParam), 40);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 50);
    ASSERT_EQ(Of(WM_WINDOWPOSCHANGED).size(), 1u);
}

TEST_F(WindowTreeTest, VisibilityAndEnabling)
{
    HWND parent = Top(u"Top", 0);
    HWND child = Child(parent, 1);
    EXPECT_FALSE(IsWindowVisible(child)); // its parent is hidden
    // ShowWindow returns whether the window was visible before, not whether it succeeded: FALSE
    // for the hidden parent, TRUE for the child hidden next.
    EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(child));

    // EnableWindow returns whether the window was disabled before, so the first call gives FALSE
    // and the second TRUE. Both change the state, and each change sends one WM_ENABLE.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_TRUE(IsWindowEnabled(child));
    ASSERT_EQ(Of(WM_ENABLE).size(), 2u);
}

TEST_F(WindowTreeTest, ZOrderAndTheDesktop)
{
    HWND back = Top(u"Back");
    HWND front = Top(u"Front");
    EXPECT_EQ(GetForegroundWindow(), front);
    HWND desktop = GetDesktopWindow();
    char16_t text[16];
    GetWindowTextW(desktop, text, 16);
    EXPECT_EQ(std::u16string(text), u"Desktop");

    // Seen by the frame as being moved behind the desktop.
    HWND insertAfter = nullptr;
    // The position structure is valid during the message, so the one field needed is copied out.
    // The empty result lets the default handling go on.
    handlers[front] = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGED)
            insertAfter = reinterpret_cast<const WINDOWPOS*>(lParam)->hwndInsertAfter;
        return std::nullopt;
    };
    ASSERT_TRUE(SetWindowPos(front, desktop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(insertAfter, desktop);
    // The next window is the one below, so front now lies directly behind the desktop. A point
    // inside both windows then finds back.
    EXPECT_EQ(GetWindow(desktop, GW_HWNDNEXT), front);
    EXPECT_EQ(WindowFromPoint(POINT{1, 1}), back);

    // The device minimises a window by putting it behind the desktop, and
    // brings it in front again when it is restored.
    const HWND unheard = reinterpret_cast<HWND>(-2);
    struct Step {
        int command;
        HWND insertAfter;
        bool iconic;
        HWND active;
        HWND under; // WindowFromPoint at 1, 1
    };
    // The order matters, since each step starts from the state the one before left: front is
    // shown, minimised, shown without effect and restored. While it is minimised, back is both the
    // active window and the one under the point.
    const Step steps[] = {
        {SW_SHOWNORMAL, HWND_TOP, false, front, front},
        {SW_MINIMIZE, desktop, true, back, back},
        {SW_SHOW, unheard, true, back, back}, // stays minimised
        {SW_RESTORE, HWND_TOP, false, front, front},
    };
    for (const Step& step : steps) {
        // Adds the command to any failure message, as all steps share the same checks.
        SCOPED_TRACE(step.command);
        // Set again for each step, so that a value from the step before cannot pass for a new one.
        insertAfter = unheard;
        ShowWindow(front, step.command);
        EXPECT_EQ(insertAfter, step.insertAfter);
        EXPECT_EQ(IsIconic(front) != FALSE, step.iconic);
        EXPECT_EQ(GetActiveWindow(), step.active);
        EXPECT_EQ(WindowFromPoint(POINT{1, 1}), step.under);
    }
}
