// A kill shows at the crosshair whatever its distance, in a real OpenGL window
// (Mesa's software rasteriser under a private Xvfb): a Vumo shot at 100 units
// puts the mark round the crosshair for a fraction of a second, white for a
// kill and red for a head shot, and the points won rise above it for a second;
// a miss shows neither.
#include "game.h"
#include "input/input.h"
#include "manager.h"
#include "player.h"
#include "play_window.h"
#include "screen/hit_marker.h"
#include "vumo.h"
#include "world/fixed_clock.h"
#include "screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace irr;

namespace
{
const u32 kWidth = 640;
const u32 kHeight = 480;
const float kStep = PlayWindow::kStep;
const s32 kCentreX = kWidth / 2, kCentreY = kHeight / 2;
// Half way along a stroke of the mark at this window's scale (0.7 of 1024x768's).
const s32 kStrokeMiddle = 8;

bool near(const video::SColor& pixel, const video::SColor& colour)
{
    return std::abs(int(pixel.getRed()) - int(colour.getRed())) +
               std::abs(int(pixel.getGreen()) - int(colour.getGreen())) +
               std::abs(int(pixel.getBlue()) - int(colour.getBlue())) <=
           60;
}

class HitMarkerWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(window.ready); }

    void play(float seconds) { window.play(seconds); }
    video::IImage* grab() { return window.grab(); }

    // High over the crowd's strip looking north, the Vumo `ahead` units off with
    // its feet `below` the eye, and one click of the trigger.
    void shoot(float ahead, float below)
    {
        const core::vector3df eye(400.0f, game->world->groundHeight(400.0f, 120.0f) + 40.0f, 120.0f);
        game->world->camera()->setPosition(eye);
        game->player->rotation.set(0, 0, 0);
        Vumo& vumo = *game->world->crowd().vumos().front();
        vumo.position.set(eye.X, eye.Y - below, eye.Z + ahead);
        game->player->cooldown = 0.0f;
        input.mouse[0] = true;
        device->run();
        game->update(FixedClock::kStep); // one step of the world: the shot
        input.mouse[0] = false;
        game->draw();
    }

    // The four strokes of the mark in the colour, each within a pixel of where it runs.
    static int strokesIn(video::IImage* picture, const video::SColor& colour)
    {
        int strokes = 0;
        for (s32 sx : {-1, 1})
            for (s32 sy : {-1, 1})
            {
                bool found = false;
                for (s32 dx = -1; dx <= 1; ++dx)
                    for (s32 dy = -1; dy <= 1; ++dy)
                        found = found || near(picture->getPixel(u32(kCentreX + sx * kStrokeMiddle + dx),
                                                                u32(kCentreY + sy * kStrokeMiddle + dy)),
                                              colour);
                strokes += found ? 1 : 0;
            }
        return strokes;
    }

    // Pixels of the points' colour above the crosshair, where the points rise.
    static int pointPixels(video::IImage* picture)
    {
        int count = 0;
        for (s32 y = kCentreY - 60; y < kCentreY - 8; ++y)
            for (s32 x = kCentreX - 80; x < kCentreX + 80; ++x)
                count += near(picture->getPixel(u32(x), u32(y)), video::SColor(255, 255, 215, 70)) ? 1 : 0;
        return count;
    }

    PlayWindow window{"640x480x24", kWidth, kHeight, 1};
    Game* game = window.game;
    Input& input = window.input;
    IrrlichtDevice* device = window.device;
};
} // namespace

TEST_F(HitMarkerWindow, AKillAtAHundredUnitsIsMarkedAtTheCrosshairWithThePointsWon)
{
    const struct
    {
        const char* name;
        float below; // the Vumo's feet under the eye; 0 for a miss
        video::SColor mark;
        const wchar_t* points; // as the crosshair says them
        int score;
    } cases[] = {
        {"a body shot", 1.0f, video::SColor(255, 255, 255, 255), L"+5 Kill", 5},
        {"a head shot", 2.0f, video::SColor(255, 255, 50, 40), L"+20 Head shot", 20},
        {"a miss", 0.0f, video::SColor(255, 255, 255, 255), nullptr, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        game->player->reset();
        game->refillCrowd(); // the crowd back, the Vumo alive
        play(kStep);
        shoot(c.below > 0 ? 99.0f : -300.0f, c.below);
        ASSERT_EQ(game->player->kills, c.below > 0 ? 1 : 0);
        EXPECT_EQ(game->player->score, c.score);
        if (const char* out = std::getenv("SKARROW_WRITE_HIT_MARKS"))
            screenshot(window.xvfb.display(), std::string(out) + "/mark" + std::to_string(int(c.below)) + ".png");

        video::IImage* shown = grab();
        ASSERT_NE(shown, nullptr);
        play(HitMarker::kMarkTime + 0.1f); // the mark has gone, the points still rise
        video::IImage* rising = grab();
        play(HitMarker::kPointsTime); // and now the points too
        video::IImage* after = grab();
        ASSERT_TRUE(rising && after);

        if (!c.points)
        {
            EXPECT_EQ(strokesIn(shown, c.mark), strokesIn(after, c.mark)) << "a miss is marked";
            EXPECT_EQ(pointPixels(shown), 0);
        }
        else
        {
            EXPECT_EQ(std::wstring(game->screen->hitMarker().pointsText().c_str()), std::wstring(c.points));
            EXPECT_EQ(strokesIn(shown, c.mark), 4) << "the mark is not round the crosshair";
            EXPECT_EQ(strokesIn(after, c.mark), 0) << "the mark stayed";
            EXPECT_EQ(strokesIn(rising, c.mark), 0) << "the mark stayed";
            EXPECT_GT(pointPixels(shown), 10) << "no points by the crosshair";
            EXPECT_GT(pointPixels(rising), 10) << "the points went with the mark";
            EXPECT_EQ(pointPixels(after), 0) << "the points stayed";
        }
        shown->drop();
        rising->drop();
        after->drop();
    }
}
