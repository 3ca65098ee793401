/*
 * Stylus events injected on and off the window set what GetCursorPos reports, the release at (230,
 * -5) included, and a null pointer makes the call return false.
 */
#include <gtest/gtest.h>

#include "tests/platform/WindowFixture.h"

namespace {

using CursorPosTest = WindowFixture;

TEST_F(CursorPosTest, TheCursorStandsWhereTheStylusLastWas)
{
    Top();
    InjectStylus(WM_LBUTTONDOWN, 30, 40);
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, 30);
    EXPECT_EQ(at.y, 40);
    // Off every window the stylus still moves it.
    InjectStylus(WM_LBUTTONUP, 230, -5);
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 230);
    EXPECT_EQ(at.y, -5);
    EXPECT_FALSE(GetCursorPos(nullptr));
    Pump();
}

} // namespace
