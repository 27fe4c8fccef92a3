// Drawing one frame: the scene, then the HUD and the menu, cross-faded.
#include "game.h"

#include "files/asset_files.h"
#include "hud.h"
#include "player.h"
#include "ui_scale.h"

#include <cstdarg>
#include <cwchar>

using namespace irr;

namespace
{
const int kTextSize = 128;
const video::SColor kWhite(255, 255, 255, 255);

// One text function's own buffer: a text too long for it is cut, never
// overrun, and the string keeps its storage from frame to frame.
struct TextSlot
{
    wchar_t buffer[kTextSize];
    core::stringw text;
};

void drawFormatted(TextSlot& slot, gui::IGUIEnvironment* gui, gui::IGUIFont* font, int x, int y,
                   const video::SColor& colour, bool centre, const wchar_t* format, va_list args)
{
    slot.buffer[0] = 0;
    std::vswprintf(slot.buffer, kTextSize, format, args);
    slot.buffer[kTextSize - 1] = 0;
    if (!font)
        font = gui->getBuiltInFont();
    if (!font)
        return;
    slot.text = slot.buffer;
    font->draw(slot.text, core::rect<s32>(x, y, x, y), colour, centre, centre, nullptr);
}

video::SColor tint(float s)
{
    return video::SColor(static_cast<u32>(s * 255.0f), 255, 255, 255);
}
} // namespace

void Game::drawText(gui::IGUIFont* font, int x, int y, const video::SColor& colour,
                    const wchar_t* format, ...)
{
    static TextSlot slot;
    va_list args;
    va_start(args, format);
    drawFormatted(slot, gui, font, x, y, colour, false, format, args);
    va_end(args);
}

void Game::drawTextC(gui::IGUIFont* font, int x, int y, const video::SColor& colour,
                     const wchar_t* format, ...)
{
    static TextSlot slot;
    va_list args;
    va_start(args, format);
    drawFormatted(slot, gui, font, x, y, colour, true, format, args);
    va_end(args);
}

void Game::draw()
{
    driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    smgr->drawAll();
    const float f = fade;
    const float s = blendOf(f);
    if (f < 1.0f)
        drawHUD(s);
    if (f > 0.0f)
        drawMenu(s);
    if (f < 1.0f)
        drawCrosshair();
    if (paused)
        drawPause();
    if (playback && !menu)
        drawWatching();
    if (screenshotWanted)
        saveScreenshot(); // the picture without the note that says so
    screenshotWanted = false;
    drawScreenNote();
    driver->endScene();
}

void Game::drawHUD(float s)
{
    // Laid out in 1024x768 pixels; u() takes a position to the window's.
    const float k = ui;
    const auto u = [k](int pixels) { return scaled(pixels, k); };
    const int r = hudOffset(s); // the bar's offset in those pixels
    driver->draw2DRectangle(video::SColor(100, 0, 0, 0),
                            core::rect<s32>(u(120), u(r), u(470), u(r + 30)));
    drawText(font, u(130), u(r + 6), kWhite, L"Kills %d", player->kills);
    drawText(font, u(230), u(r + 6), kWhite, L"Accuracy %1.1f",
             static_cast<double>(player->accuracy * 100.0f));
    drawText(font, u(360), u(r + 6), kWhite, L"Score %d", player->score);

    const float m = player->multiplier;
    if (m <= 1.0f)
        return;
    core::position2d<s32> points[kMaxGaugePoints];
    const int count = gaugePoints(m, r, points);
    for (int i = 0; i < count; ++i)
        points[i] = core::position2d<s32>(u(points[i].X), u(points[i].Y));
    for (int i = 1; i < count; ++i)
        driver->draw2DLine(points[i - 1], points[i], kWhite);
    drawTextC(font, u(450), u(r + 15), kWhite, L"%d", static_cast<int>(m));
}

void Game::drawButton(MenuButton* button, bool hover, float s)
{
    // A missing image is tried again every frame until it loads.
    if (!button->texture)
        button->texture = driver->getTexture(button->file);
    if (!button->texture)
        return;
    const video::SColor colour = tint(s);
    const video::SColor colours[4] = {colour, colour, colour, colour};
    const core::dimension2d<u32> size = button->texture->getOriginalSize();
    const s32 cellWidth = static_cast<s32>(size.Width) / button->columns;
    const s32 cellHeight = static_cast<s32>(size.Height) / button->rows;
    const int frame = hover ? 1 : 0;
    const core::position2d<s32> corner((frame % button->columns) * cellWidth,
                                       (frame / button->columns) * cellHeight);
    const core::rect<s32> source(corner, core::dimension2d<s32>(cellWidth, cellHeight));
    driver->draw2DImage(button->texture, button->rect, source, nullptr, colours, true);
}

void Game::drawMenu(float s)
{
    const video::SColor colour = tint(s);
    const video::SColor colours[4] = {colour, colour, colour, colour};
    video::ITexture* title = driver->getTexture(asset::kTitle);
    if (title)
        driver->draw2DImage(title, core::rect<s32>(sPos(0.25f, 0.0f), sPos(0.75f, 0.33f)),
                            core::rect<s32>(0, 0, 512, 256), nullptr, colours, true);

    if (optionsPanel || controlsPanel)
    {
        gui->drawAll(); // the panel stands in for the buttons and the table
        return;
    }
    const core::position2d<s32> p = cursor->getPosition();
    if (s > 0.0f)
        drawButton(playButton, playButton->rect.isPointInside(p), s);
    if (s > 0.0f)
        drawButton(exitButton, exitButton->rect.isPointInside(p), s);
    if (s > 0.0f)
        drawButton(optionsButton, optionsButton->rect.isPointInside(p), s);
    drawScores(s);
}

core::rect<s32> Game::scoreRow(int index) const
{
    const core::position2d<s32> c = sPos(0.5f, 0.4f);
    const int top = c.Y + scaled(45 + 15 * index, ui);
    return core::rect<s32>(c.X - scaled(150, ui), top, c.X + scaled(150, ui),
                           top + scaled(15, ui) - 1);
}

void Game::drawScores(float s)
{
    const u32 alpha = static_cast<u32>(s * 255.0f);
    const video::SColor white(alpha, 255, 255, 255);
    const video::SColor red(alpha, 255, 0, 0);
    const core::position2d<s32> c = sPos(0.5f, 0.4f);
    const float k = ui;
    const auto u = [k](int pixels) { return scaled(pixels, k); };
    const int x0 = c.X - u(150);
    const int y0 = c.Y;

    driver->draw2DRectangle(video::SColor(static_cast<u32>(s * 100.0f), 0, 0, 0),
                            core::rect<s32>(x0, y0, c.X + u(150), c.Y + u(200)));
    drawText(font, x0 + u(40), y0 + u(10), white, L"Highscores");
    drawText(font, x0 + u(20), y0 + u(30), white, L"Kills");
    drawText(font, x0 + u(80), y0 + u(30), white, L"Time");
    drawText(font, x0 + u(140), y0 + u(30), white, L"Score");

    const video::SColor chosen(alpha, 255, 220, 0);
    wchar_t timeText[32];
    int row = 45;
    int index = 0;
    for (auto entry = scores.begin(); entry != scores.end() && row < 185;
         ++entry, row += 15, ++index)
    {
        const video::SColor& colour =
            index == chosenRow ? chosen : entry->time < 0.0f ? red : white;
        const int y = y0 + u(row);
        drawText(font, x0 + u(30), y, colour, L"%d", entry->kills);
        formatScoreTime(entry->time, timeText, 32);
        drawText(font, x0 + u(90), y, colour, L"%ls", timeText);
        drawText(font, x0 + u(150), y, colour, L"%d", entry->score);
    }
}
