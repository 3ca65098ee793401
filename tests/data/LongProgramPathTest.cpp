/*
 * Checks that a program name of 1504 characters, far beyond the classic 260 of MAX_PATH, comes
 * back uncut in both path functions.
 */
#include "data/ProgramLocation.h"

#include <gtest/gtest.h>

#include "platform/process.h"

namespace {

const std::u16string LongName = std::u16string(1500, u'n') + u".exe";

} // namespace

VEL_MODULE(LongName, u"2.0", ModuleKind::Program)

TEST(ProgramLocation, LongProgramPathIsReturnedWhole)
{
    EXPECT_EQ(ProgramFilePath(), u"\\Program Files\\Velumar\\" + LongName);
    EXPECT_EQ(ProgramDirectory(), u"\\Program Files\\Velumar");
}
