// Drawing one frame: the scene, then the HUD and the menu, cross-faded.
#include "game.h"

#include "files/asset_files.h"
#include "hud.h"
#include "player.h"
#include "text/font_shelf.h"
#include "text/text_font.h"
#include "text/translate.h"
#include "ui_scale.h"

#include <cstdarg>
#include <cstring>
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

// The button images' own measures: a frame 128 pixels high whose word has a
// dark edge 2 pixels wide.
const int kFrameHeight = 128;
const int kWordEdge = 2;

// One frame of a button image: the normal one above, the hovered one below.
void drawFace(video::IVideoDriver* driver, video::ITexture* texture, const MenuButton* button,
              bool hover, float s)
{
    const video::SColor colour = tint(s);
    const video::SColor colours[4] = {colour, colour, colour, colour};
    const core::dimension2d<u32> size = texture->getOriginalSize();
    const s32 cellWidth = static_cast<s32>(size.Width) / button->columns;
    const s32 cellHeight = static_cast<s32>(size.Height) / button->rows;
    const int frame = hover ? 1 : 0;
    const core::position2d<s32> corner((frame % button->columns) * cellWidth,
                                       (frame / button->columns) * cellHeight);
    const core::rect<s32> source(corner, core::dimension2d<s32>(cellWidth, cellHeight));
    driver->draw2DImage(texture, button->rect, source, nullptr, colours, true);
}

// A button's word over its blank face, as the images with words look.
void drawWord(TextFont* font, const wchar_t* word, const core::rect<s32>& box, bool hover, float s)
{
    const float k = static_cast<float>(box.getHeight()) / kFrameHeight;
    const u32 alpha = static_cast<u32>(s * 255.0f);
    const video::SColor edge(static_cast<u32>(s * 200.0f), 10, 10, 14);
    const video::SColor face = hover ? video::SColor(alpha, 255, 255, 255) : video::SColor(alpha, 240, 242, 246);
    const int reach = core::max_(1, scaled(kWordEdge, k));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= reach * reach + reach)
                font->drawWide(word, box + core::position2d<s32>(dx, dy), edge, true, true);
    font->drawWide(word, box, face, true, true);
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
    drawText(font, u(130), u(r + 6), kWhite, trw("Kills %d"), player->kills);
    drawText(font, u(230), u(r + 6), kWhite, trw("Accuracy %1.1f"),
             static_cast<double>(player->accuracy * 100.0f));
    drawText(font, u(360), u(r + 6), kWhite, trw("Score %d"), player->score);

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
    // The images carry the English words; another language's is written over
    // the blank face.
    if (fonts && button->word && std::strcmp(tr(button->word), button->word) != 0)
    {
        if (!button->blank)
            button->blank = driver->getTexture(asset::kBlankButton);
        const wchar_t* word = trw(button->word);
        TextFont* font = button->blank ? fonts->wordFont(word, button->rect.getHeight()) : nullptr;
        if (font)
        {
            drawFace(driver, button->blank, button, hover, s);
            drawWord(font, word, button->rect, hover, s);
            return;
        }
    }
    // A missing image is tried again every frame until it loads.
    if (!button->texture)
        button->texture = driver->getTexture(button->file);
    if (!button->texture)
        return;
    drawFace(driver, button->texture, button, hover, s);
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
    drawText(font, x0 + u(40), y0 + u(10), white, trw("Highscores"));
    drawText(font, x0 + u(20), y0 + u(30), white, trw("Kills"));
    drawText(font, x0 + u(80), y0 + u(30), white, trw("Time"));
    drawText(font, x0 + u(140), y0 + u(30), white, trw("Score"));

    wchar_t timeText[32];
    int row = 45;
    for (auto entry = scores.begin(); entry != scores.end() && row < 185; ++entry, row += 15)
    {
        const video::SColor& colour = entry->time < 0.0f ? red : white;
        const int y = y0 + u(row);
        drawText(font, x0 + u(30), y, colour, L"%d", entry->kills);
        formatScoreTime(entry->time, timeText, 32);
        drawText(font, x0 + u(90), y, colour, L"%ls", timeText);
        drawText(font, x0 + u(150), y, colour, L"%d", entry->score);
    }
}
