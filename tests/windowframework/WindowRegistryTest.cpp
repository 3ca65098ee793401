/*
 * Checks which objects SharedDialogProc reaches, in what order, and whose result it returns. A
 * CaptionObject takes part as soon as it is constructed, binds to a dialog with its caption on
 * WM_INITDIALOG and from then on claims just that window. The tests send messages to plain windows
 * by hand, and the distinct result of each object shows who answered. Some change the set of
 * objects from inside an answer, while the dispatch is still running.
 */
#include <memory>

#include <gtest/gtest.h>

#include "RecordingWindows.h"
#include "windowframework/SharedProcedures.h"
#include "windowframework/WindowRegistry.h"

namespace {

constexpr const char16_t* PlainClass = u"FrameworkTestPlain";

// Plain windows, not handed to the framework, stand in for dialogs whose
// procedure calls SharedDialogProc.
class WindowRegistryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The windows go first, since the class member is unregistered after this and that fails
        // while any of them is open.
        for (HWND hwnd : plain)
            DestroyWindow(hwnd);
    }

    HWND Plain(LPCWSTR title)
    {
        HWND hwnd = CreateWindowExW(0, PlainClass, title, 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        plain.push_back(hwnd);
        return hwnd;
    }

    TestWindowClass plainClass{PlainClass, DefWindowProcW};
    std::vector<HWND> plain;
};

TEST_F(WindowRegistryTest, ObjectsTakePartFromConstructionToDestruction)
{
    HWND dialog = Plain(u"Find");
    {
        CaptionObject object(u"Find", 5);
        EXPECT_EQ(SharedDialogProc(dialog, WM_INITDIALOG, 0, 0), 5);
        EXPECT_EQ(object.Window(), dialog);
    }
    // Destroyed: the dialog's messages reach nobody.
    EXPECT_EQ(SharedDialogProc(dialog, WM_COMMAND, 1, 0), 0);

    CaptionObject object(u"Find", 5);
    // Construction registered the object under key 0, so the first removal succeeds and the second
    // finds nothing.
    EXPECT_TRUE(UnregisterWindowObject(&object, 0));
    EXPECT_FALSE(UnregisterWindowObject(&object, 0));
    EXPECT_FALSE(UnregisterWindowObject(nullptr, 0));
    EXPECT_FALSE(RegisterWindowObject(nullptr, 0));
    // The caption still fits, so only the missing registration keeps the object from being
    // reached.
    EXPECT_EQ(SharedDialogProc(dialog, WM_INITDIALOG, 0, 0), 0);
    EXPECT_TRUE(object.handed.empty());

    // A registration under another key is removed only with that key.
    ASSERT_TRUE(RegisterWindowObject(&object, 3));
    EXPECT_FALSE(UnregisterWindowObject(&object, 0));
    EXPECT_EQ(SharedDialogProc(dialog, WM_INITDIALOG, 0, 0), 5);
    EXPECT_TRUE(UnregisterWindowObject(&object, 3));
}

TEST_F(WindowRegistryTest, EveryClaimantIsHandedTheMessageNewestFirstAndTheOldestAnswers)
{
    HWND dialog = Plain(u"Find");
    CaptionObject older(u"Find", 1);
    CaptionObject other(u"Replace", 2);
    CaptionObject newer(u"Find", 3);
    std::vector<const CaptionObject*> order;
    // These answers only note the order; nullopt leaves each object's own result in place.
    older.answer = [&](HWND, UINT, WPARAM, LPARAM) { order.push_back(&older); return std::nullopt; };
    newer.answer = [&](HWND, UINT, WPARAM, LPARAM) { order.push_back(&newer); return std::nullopt; };

    // Nothing before WM_INITDIALOG reaches an object.
    EXPECT_EQ(SharedDialogProc(dialog, WM_SIZE, 0, 0), 0);
    EXPECT_TRUE(older.handed.empty());

    // The newer object is handed the message first and gives 3, then the older gives 1. The last
    // result stands, so the call returns 1.
    EXPECT_EQ(SharedDialogProc(dialog, WM_INITDIALOG, 9, 4), 1);
    EXPECT_EQ(SharedDialogProc(dialog, WM_COMMAND, 1, 0), 1);
    EXPECT_EQ((std::vector<const CaptionObject*>{&newer, &older, &newer, &older}), order);
    EXPECT_EQ(older.handed[0].wParam, 9u);
    EXPECT_EQ(older.handed[0].lParam, 4);
    EXPECT_TRUE(other.handed.empty());
    EXPECT_EQ(other.Window(), nullptr);
}

TEST_F(WindowRegistryTest, DialogsThatAreNobodysGetTheDefaultHandling)
{
    // The trailing blank makes this a different caption: the comparison is exact.
    HWND named = Plain(u"Find ");
    HWND empty = Plain(u"");
    CaptionObject object(u"Find", 1);
    // An object without a caption must not claim the window with the empty title.
    CaptionObject untitled(nullptr, 2);
    for (HWND hwnd : {named, empty}) {
        EXPECT_EQ(SharedDialogProc(hwnd, WM_INITDIALOG, 0, 0), 0);
        EXPECT_EQ(SharedDialogProc(hwnd, WM_COMMAND, 1, 0), 0);
    }
    EXPECT_EQ(SharedDialogProc(nullptr, WM_INITDIALOG, 0, 0), 0);
    EXPECT_TRUE(object.handed.empty());
    EXPECT_TRUE(untitled.handed.empty());
    // The window procedure's default: the text length of the window.
    EXPECT_EQ(SharedWindowProc(named, WM_GETTEXTLENGTH, 0, 0), 5);
}

TEST_F(WindowRegistryTest, AnObjectDestroyedDuringADispatchIsNotReachedAgain)
{
    HWND dialog = Plain(u"Find");
    // Held by pointer so that an answer can delete the object in the middle of a dispatch.
    auto older = std::make_unique<CaptionObject>(u"Find", 1);
    auto middle = std::make_unique<CaptionObject>(u"Find", 2);
    CaptionObject newer(u"Find", 3);
    ASSERT_EQ(SharedDialogProc(dialog, WM_INITDIALOG, 0, 0), 1);

    // The newest deletes an older claimant still ahead in the walk.
    newer.answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CLOSE)
            older.reset();
        return std::nullopt;
    };
    // The walk is newer, middle, older. The newer object deletes the older before its turn, so the
    // middle one is last and its 2 is returned.
    EXPECT_EQ(SharedDialogProc(dialog, WM_CLOSE, 0, 0), 2);
    EXPECT_FALSE(older);

    // A claimant deletes itself while it is handed the message.
    middle->answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY)
            middle.reset();
        return 7;
    };
    // The newer object gives 3, then the middle one gives 7 and is gone. Its 7 still stands as the
    // last result.
    EXPECT_EQ(SharedDialogProc(dialog, WM_DESTROY, 0, 0), 7);
    EXPECT_FALSE(middle);
    // Only the newer object is left, so its 3 is returned.
    EXPECT_EQ(SharedDialogProc(dialog, WM_COMMAND, 0, 0), 3);
}

TEST_F(WindowRegistryTest, AnObjectMadeDuringADispatchIsNotAskedByIt)
{
    HWND dialog = Plain(u"Find");
    std::unique_ptr<CaptionObject> late;
    CaptionObject first(u"Find", 1);
    first.answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITDIALOG)
            late = std::make_unique<CaptionObject>(u"Find", 2);
        return std::nullopt;
    };
    // The late object fits the caption but joins after the walk began, so the result is the first
    // object's 1. It also missed WM_INITDIALOG and thus stays without a window.
    EXPECT_EQ(SharedDialogProc(dialog, WM_INITDIALOG, 0, 0), 1);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->Window(), nullptr);
    EXPECT_TRUE(late->handed.empty());
}

TEST_F(WindowRegistryTest, ABoundObjectClaimsOnlyItsOwnWindow)
{
    HWND dialog = Plain(u"Find");
    CaptionObject object(u"Find", 1);
    ASSERT_EQ(SharedDialogProc(dialog, WM_INITDIALOG, 0, 0), 1);
    // The same caption again, so only the existing binding can make the object refuse this window.
    HWND second = Plain(u"Find");
    // Bound objects claim only their own window, on every message.
    EXPECT_EQ(SharedDialogProc(second, WM_INITDIALOG, 0, 0), 0);
    EXPECT_EQ(object.Window(), dialog);
}

} // namespace
