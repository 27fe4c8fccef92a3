// What the HUD and the menu draw, checked through a recording font and the
// drawing arithmetic; the built-in font, used when the game's is missing, by
// the pixels it draws.
#include "game.h"
#include "input/input.h"
#include "null_device.h"
#include "player.h"
#include "recording_font.h"
#include "screen/hud.h"
#include "screen/screen.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace irr;

namespace
{
// The screen alone, with a recording font, a player's statistics and a table.
struct ScreenDrawing : ::testing::Test
{
    ScreenDrawing()
    {
        screen.resize(1024, 768);
        screen.setFont(font);
    }
    ~ScreenDrawing() override { font->drop(); }

    void addScores(int count, int newest)
    {
        for (int i = 0; i < count; ++i)
            scores.append(HighScore{i, 1000 - i, i == newest ? -125.4f : 59.6f, 0.0f});
    }

    NullDevice nd;
    RecordingFont* font = new RecordingFont();
    Screen screen{nd.driver, nd.gui, nd.cursor};
    Player player{nd.smgr->addCameraSceneNode()}; // no gun mesh needed for the statistics
    ScoreTable scores;
};
} // namespace

TEST(HudArithmetic, BarSlidesOutAsTheMenuFadesIn)
{
    EXPECT_EQ(hudOffset(blendOf(0.0f)), 0);
    EXPECT_EQ(hudOffset(blendOf(1.0f)), -50);
    EXPECT_FLOAT_EQ(blendOf(0.5f), 0.5f);
    // A slow frame can carry the fade well past either end.
    EXPECT_EQ(hudOffset(blendOf(-1.0f)), 0);
    EXPECT_EQ(blendOf(2.5f), 1.0f);
}

TEST(HudArithmetic, GaugeRingFollowsTheFractionOfTheMultiplier)
{
    core::position2d<s32> points[kMaxGaugePoints];

    // A whole multiplier: one segment of zero length at the top.
    ASSERT_EQ(gaugePoints(2.0f, 0, points), 2);
    EXPECT_EQ(points[0], core::position2d<s32>(450, 7));
    EXPECT_EQ(points[1], core::position2d<s32>(450, 7));

    // Half way: the right half, top to bottom, a vertex every sixteenth turn.
    const int count = gaugePoints(2.5f, -50, points);
    EXPECT_GE(count, 17);
    EXPECT_LE(count, 18);
    for (int i = 0; i < count; ++i)
    {
        EXPECT_GE(points[i].X, 450) << i;
        EXPECT_GE(points[i].Y, -50 + 7) << i;
        EXPECT_LE(points[i].Y, -50 + 23) << i;
    }
    EXPECT_EQ(points[count / 2].X, 458); // the rightmost point halfway round
    EXPECT_GE(points[count - 1].Y, -50 + 22);
}

TEST(HudArithmetic, ScoreTimesShowMinutesAndTwoDigitSecondsLikeAClock)
{
    const struct
    {
        float time;
        const wchar_t* shown;
    } cases[] = {{125.4f, L"2:05"}, {-125.4f, L"2:05"}, {65.0f, L"1:05"}, {59.6f, L"1:00"},
                 {59.4f, L"0:59"}, {119.5f, L"2:00"}, {0.0f, L"0:00"},   {3600.0f, L"60:00"},
                 {-0.2f, L"0:00"}};
    wchar_t text[32];
    for (const auto& c : cases)
    {
        formatScoreTime(c.time, text, 32);
        EXPECT_EQ(std::wstring(text), c.shown) << c.time;
    }
}

TEST_F(ScreenDrawing, HudShowsTheStatisticsAndTheGaugeDigit)
{
    player.kills = 3;
    player.accuracy = 0.3333f;
    player.score = 45;
    player.multiplier = 2.5f;
    screen.drawHUD(0.0f, player);

    ASSERT_NE(font->find(L"Kills"), nullptr);
    EXPECT_EQ(font->find(L"Kills")->text, L"Kills 3");
    EXPECT_EQ(font->find(L"Accuracy")->text, L"Accuracy 33.3");
    EXPECT_EQ(font->find(L"Accuracy")->position.UpperLeftCorner, core::position2d<s32>(230, 6));
    EXPECT_EQ(font->find(L"Score")->text, L"Score 45");
    const DrawnText* digit = font->find(L"2");
    ASSERT_NE(digit, nullptr);
    EXPECT_TRUE(digit->centred);
    EXPECT_EQ(digit->position.UpperLeftCorner, core::position2d<s32>(450, 15));

    font->texts.clear();
    player.multiplier = 1.0f;
    screen.drawHUD(1.0f, player);
    EXPECT_EQ(font->texts.size(), 3u); // no gauge
    EXPECT_EQ(font->texts[0].position.UpperLeftCorner.Y, -44);
}

TEST_F(ScreenDrawing, ScorePanelListsTenRowsWithTheNewestInRedWhileListed)
{
    addScores(12, 0);
    screen.drawScores(1.0f, scores.entries());
    // Four headings, then three texts a row.
    ASSERT_EQ(font->texts.size(), 4u + 3u * kScoreRows);
    const video::SColor red(255, 255, 0, 0);
    EXPECT_EQ(font->texts[4].colour, red);
    EXPECT_EQ(font->texts[5].text, L"2:05");
    EXPECT_EQ(font->texts[7].colour, video::SColor(255, 255, 255, 255));
    EXPECT_EQ(font->texts[8].text, L"1:00");

    font->texts.clear();
    scores.clear();
    addScores(12, 11); // the newest is twelfth: not listed, so nothing is red
    screen.drawScores(1.0f, scores.entries());
    for (const DrawnText& drawn : font->texts)
        EXPECT_NE(drawn.colour, red) << std::string(drawn.text.begin(), drawn.text.end());
}

TEST_F(ScreenDrawing, LongTextsAreCutToTheBuffer)
{
    const std::wstring longWord(500, L'x');
    screen.drawText(font, 0, 0, video::SColor(255, 255, 255, 255), L"%ls", longWord.c_str());
    ASSERT_EQ(font->texts.size(), 1u);
    EXPECT_EQ(font->texts[0].text, std::wstring(127, L'x'));
}

// Without the game's font every text is drawn with the engine's built-in one:
// drawn by the software driver in a real window under Xvfb and read back, the
// text covers the box the built-in font gives it, and nothing outside it.
TEST(MissingFont, TextsAreDrawnWithTheBuiltInFont)
{
    Xvfb xvfb("320x200x24");
    ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    SIrrlichtCreationParameters parameters;
    parameters.DriverType = video::EDT_BURNINGSVIDEO;
    parameters.WindowSize = core::dimension2du(256, 96);
    IrrlichtDevice* device = createDeviceEx(parameters);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    Input input;
    Game* game = Game::create(driver, device->getSceneManager(), &input, device->getGUIEnvironment(),
                              device->getCursorControl(), device->getFileSystem());
    game->screen->setFont(nullptr);
    gui::IGUIFont* builtIn = device->getGUIEnvironment()->getBuiltInFont();
    ASSERT_NE(builtIn, nullptr);

    const video::SColor white(255, 255, 255, 255);
    const core::dimension2du size = builtIn->getDimension(L"Kills 12");
    const struct
    {
        const char* name;
        bool centred;
        core::rect<s32> box; // where the built-in font puts the text
    } cases[] = {
        {"drawText", false, core::rect<s32>(core::position2d<s32>(10, 20), size)},
        {"drawTextC", true,
         core::rect<s32>(core::position2d<s32>(128 - s32(size.Width) / 2, 48 - s32(size.Height) / 2),
                         size)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        if (c.centred)
            game->drawTextC(game->screen->font(), 128, 48, white, L"Kills %d", 12);
        else
            game->drawText(game->screen->font(), 10, 20, white, L"Kills %d", 12);
        video::IImage* shot = driver->createScreenShot();
        driver->endScene();
        ASSERT_NE(shot, nullptr);

        core::rect<s32> lit(1000, 1000, -1, -1);
        int inside = 0, outside = 0;
        for (u32 y = 0; y < shot->getDimension().Height; ++y)
            for (u32 x = 0; x < shot->getDimension().Width; ++x)
            {
                if (shot->getPixel(x, y).getLuminance() < 128)
                    continue;
                const core::position2d<s32> p{s32(x), s32(y)};
                if (c.box.isPointInside(p))
                    ++inside;
                else
                    ++outside;
                lit.addInternalPoint(p);
            }
        shot->drop();
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
        EXPECT_GE(lit.getWidth(), s32(size.Width) * 3 / 4); // the whole text, not a letter
    }
    Game::destroy();
    device->drop();
}
