// Every test program runs in a scratch folder of its own that sees the game's
// data/: tests open assets by the game's own paths ("data/vumo.x"), and a
// "scores" file the game writes never lands in the source tree or in the way
// of another test program running at the same time.
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    ScratchFolder folder(ScratchFolder::WorkInIt);
    if (!folder.ready())
    {
        std::printf("Could not make a scratch folder to run the tests in\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
