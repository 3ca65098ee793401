/*
 * Unregisters the tree view, toolbar and list view classes, then checks that InitCommonControls
 * makes them known to GetClassInfoW again.
 */
#include <gtest/gtest.h>

#include "platform/controls.h"

TEST(CommonControlsTest, InitCommonControlsRegistersTheControlClasses)
{
    for (LPCWSTR name : {WC_TREEVIEW, TOOLBARCLASSNAME, WC_LISTVIEW})
        UnregisterClassW(name, nullptr);
    InitCommonControls();
    for (LPCWSTR name : {WC_TREEVIEW, TOOLBARCLASSNAME, WC_LISTVIEW}) {
        WNDCLASSW found{};
        EXPECT_TRUE(GetClassInfoW(nullptr, name, &found));
    }
}
