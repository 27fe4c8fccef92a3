// The gun as the player sees it, in a real OpenGL window: at the hip it stands
// low on the right; aimed down the sights its bead sits under the crosshair and
// it covers a strip in the middle of the lower screen, never the lower half.
#include "game.h"
#include "player.h"
#include "play_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace irr;

namespace
{
const u32 kWidth = 640;
const u32 kHeight = 480;

// The same view drawn twice is the same to the bit; the dark gun on dark
// ground differs by little more than this.
bool differs(const video::SColor& a, const video::SColor& b)
{
    return std::abs(int(a.getRed()) - int(b.getRed())) + std::abs(int(a.getGreen()) - int(b.getGreen())) +
               std::abs(int(a.getBlue()) - int(b.getBlue())) >
           12;
}

// Where the gun is on screen: the pixels that differ from the same view without it.
struct GunCover
{
    double screen = 0;    // share of the window
    double lowerHalf = 0; // share of its lower half
    bool underCrosshair = false; // within a few pixels under the centre
    int left = int(kWidth), right = -1; // the columns it spans
};

GunCover coverOf(video::IImage* with, video::IImage* without)
{
    GunCover cover;
    int all = 0, lower = 0;
    for (u32 y = 0; y < kHeight; ++y)
        for (u32 x = 0; x < kWidth; ++x)
        {
            if (!differs(with->getPixel(x, y), without->getPixel(x, y)))
                continue;
            ++all;
            lower += y >= kHeight / 2 ? 1 : 0;
            cover.left = std::min(cover.left, int(x));
            cover.right = std::max(cover.right, int(x));
            const int dx = int(x) - int(kWidth / 2), dy = int(y) - int(kHeight / 2);
            cover.underCrosshair = cover.underCrosshair || (std::abs(dx) <= 3 && dy >= 0 && dy <= 12);
        }
    cover.screen = double(all) / (kWidth * kHeight);
    cover.lowerHalf = double(lower) / (kWidth * kHeight / 2);
    return cover;
}
} // namespace

TEST(GunView, AimedTheBeadSitsUnderTheCrosshairAndTheGunLeavesTheLowerScreenFree)
{
    PlayWindow window("640x480x24", kWidth, kHeight, 0);
    ASSERT_TRUE(window.ready);
    Game& game = *window.game;
    Player& player = *game.player;
    const struct
    {
        const char* name;
        bool aimed;
    } cases[] = {{"at the hip", false}, {"aimed", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const core::vector3df eye(400.0f, game.world->groundHeight(400.0f, 120.0f) + 2.0f, 120.0f);
        game.world->camera()->setPosition(eye);
        player.rotation.set(0, 0, 0);
        window.input.mouse[1] = c.aimed;
        player.gun->setVisible(true);
        window.play(1.0f); // the aim takes a third of a second
        video::IImage* with = window.grab();
        player.gun->setVisible(false);
        window.play(3 * PlayWindow::kStep); // the window shows a frame late
        video::IImage* without = window.grab();
        ASSERT_TRUE(with && without);
        const GunCover cover = coverOf(with, without);
        std::printf("[ figures ] %s: the gun covers %.1f %% of the window, %.1f %% of its lower half, "
                    "columns %d to %d\n", c.name, 100 * cover.screen, 100 * cover.lowerHalf, cover.left,
                    cover.right);
        EXPECT_GT(cover.screen, 0.01) << "no gun to be seen";
        EXPECT_LT(cover.lowerHalf, 0.1) << "the gun hides the lower screen";
        if (c.aimed)
        {
            EXPECT_TRUE(cover.underCrosshair) << "the sights are not under the crosshair";
            EXPECT_LT(cover.right - cover.left, int(kWidth / 8)) << "a plank across the view";
        }
        else
        {
            EXPECT_GT(cover.left, int(kWidth / 2)) << "the hip gun stands in the middle";
        }
        with->drop();
        without->drop();
    }
    window.input.mouse[1] = false;
}
