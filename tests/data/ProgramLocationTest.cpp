/*
 * Checks the path, folder and version reported for the module registered here; the folder carries
 * no trailing backslash.
 */
#include "data/ProgramLocation.h"

#include <gtest/gtest.h>

#include "platform/process.h"

VEL_MODULE(u"Velumar.exe", u"1.0.3.7", ModuleKind::Program)

TEST(ProgramLocation, ProgramLiesInItsFolder)
{
    EXPECT_EQ(ProgramFilePath(), u"\\Program Files\\Velumar\\Velumar.exe");
    EXPECT_EQ(ProgramDirectory(), u"\\Program Files\\Velumar");
    EXPECT_EQ(ProgramFileVersion(), u"1.0.3.7");
}
