// The pointer brought back to the middle in a real window (Xvfb): motion that
// comes in between reading the pointer and recentring it is kept for the next
// read, as it is when another program moves the pointer at that moment.
#include "input/pointer.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <X11/Xlib.h> // last: its macros clash with the test framework's names

using namespace irr;

TEST(Pointer, MotionBetweenReadingAndRecentringIsKept)
{
    Xvfb xvfb{"320x240x24"};
    ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    IrrlichtDevice* device = createDevice(video::EDT_OPENGL, core::dimension2du(320, 240));
    ASSERT_NE(device, nullptr);
    Display* mouse = XOpenDisplay(xvfb.display().c_str()); // the player's hand, another client
    ASSERT_NE(mouse, nullptr);
    gui::ICursorControl* cursor = device->getCursorControl();
    const core::position2d<s32> centre(160, 120);

    struct Case
    {
        core::position2d<s32> read;
        core::position2d<s32> lateMotion;
    };
    const Case cases[] = {{{200, 150}, {7, -4}}, {{100, 90}, {0, 0}}, {{160, 120}, {-12, 30}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "read " << c.read.X << "," << c.read.Y << " then moved "
                                        << c.lateMotion.X << "," << c.lateMotion.Y);
        cursor->setPosition(c.read);
        const core::position2d<s32> at = cursor->getPosition();
        ASSERT_EQ(at, c.read);
        XWarpPointer(mouse, None, None, 0, 0, 0, 0, c.lateMotion.X, c.lateMotion.Y);
        XSync(mouse, False);

        recentrePointer(device->getVideoDriver(), cursor, at, centre);
        EXPECT_EQ(cursor->getPosition(), centre + c.lateMotion);
    }
    XCloseDisplay(mouse);
    device->drop();
}
