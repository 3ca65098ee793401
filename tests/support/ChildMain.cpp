// The entry of a test program that starts children of its own: started as a
// child, it runs the routine it was started for and none of the tests.
#include <gtest/gtest.h>

#include "tests/support/ChildProcess.h"

int main(int argc, char** argv)
{
    if (const char* routine = ChildRoutineOf(argc, argv))
        return RunChild(routine);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
