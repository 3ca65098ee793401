// The calculations view on the running program's screen, read against the
// same tree made in the test's own process with the rows expected
// (CalculationsTree.h).
#pragma once

#include <gtest/gtest.h>

#include "tests/program/CalculationsTree.h"
#include "tests/program/ProgramFixture.h"

namespace calculations {

// The view over the work area, its tree showing the rows.
inline void ExpectView(const Snapshot& shot, const std::vector<TreeLine>& rows)
{
    const ProbeWindow* dialog = shot.FindByText("Calculations");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::tie(dialog->rect.left, dialog->rect.top, dialog->rect.right, dialog->rect.bottom),
              std::tie(WorkArea.left, WorkArea.top, WorkArea.right, WorkArea.bottom));
    const ProbeWindow* tree = shot.Find("SysTreeView32", Tree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Differences(shot, *tree, ExpectedTree(rows)), 0);
}

} // namespace calculations
