// Drawing one frame: the scene, then the HUD and the menu, cross-faded.
#include "screen.h"

#include "game.h"
#include "hud.h"
#include "input/input.h"
#include "menu.h"
#include "menu_backdrop.h"
#include "player.h"
#include "text/translate.h"
#include "ui_scale.h"

#include <cstdarg>
#include <cwchar>

using namespace irr;

namespace
{
const video::SColor kWhite(255, 255, 255, 255);
} // namespace

// All four text helpers end here. Left-aligned and centred text each keep their own slot, whose
// contents last only until the next call with the same alignment.
void Screen::drawFormatted(bool centre, gui::IGUIFont* font, int x, int y,
                           const video::SColor& colour, const wchar_t* format, va_list args)
{
    TextSlot& slot = slots[centre ? 1 : 0];
    // Emptied first, and ended by hand after formatting, so the buffer stays a terminated string
    // even when the text doesn't fit.
    slot.buffer[0] = 0;
    std::vswprintf(slot.buffer, TextSlot::kSize, format, args);
    slot.buffer[TextSlot::kSize - 1] = 0;
    if (!font)
        font = gui->getBuiltInFont();
    if (!font)
        return;
    slot.text = slot.buffer;
    // The rectangle has no size and serves as an anchor: text starts at (x, y), or is centred on
    // it both ways. With no clip rectangle, the empty box cuts nothing off.
    font->draw(slot.text, core::rect<s32>(x, y, x, y), colour, centre, centre, nullptr);
}

void Screen::drawText(gui::IGUIFont* font, int x, int y, const video::SColor& colour,
                      const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    drawFormatted(false, font, x, y, colour, format, args);
    va_end(args);
}

void Screen::drawTextC(gui::IGUIFont* font, int x, int y, const video::SColor& colour,
                       const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    drawFormatted(true, font, x, y, colour, format, args);
    va_end(args);
}

// Goes to drawFormatted, since variable arguments can't be handed on to another "..." function.
void Game::drawText(gui::IGUIFont* font, int x, int y, const video::SColor& colour,
                    const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    screen->drawFormatted(false, font, x, y, colour, format, args);
    va_end(args);
}

void Game::drawTextC(gui::IGUIFont* font, int x, int y, const video::SColor& colour,
                     const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    screen->drawFormatted(true, font, x, y, colour, format, args);
    va_end(args);
}

// The menu in full on its own, its world drawn less often than itself
// (MenuBackdrop). The fade shows play's own frames, and F12 saves the world at
// the window's size.
static bool menuAlone(const Game& game)
{
    // At least 1 rather than equal to it, because the fade can step past 1 before it stops.
    return game.menu && game.mainMenu->fade() >= 1.0f && !game.session.paused() &&
           !game.screen->screenshotAsked();
}

void Game::draw()
{
    video::IVideoDriver* driver = screen->videoDriver();
    MenuBackdrop& backdrop = screen->backdrop();
    // The backdrop covers every pixel: clearing them first would cost a
    // full-window pass for nothing.
    const bool behindMenu = menuAlone(*this) && backdrop.available();
    // Colour and depth are both left uncleared under the backdrop, so this choice has to be
    // settled before the scene begins.
    driver->beginScene(!behindMenu, !behindMenu, video::SColor(255, 0, 0, 0));
    const float f = mainMenu->fade();
    // The result can be ignored: available() has already fitted the picture to the window in this
    // frame.
    if (behindMenu)
        backdrop.draw(world->sceneManager());
    else
    {
        // Drawing straight to the window makes the kept picture stale; forgetting it forces a new
        // world drawing when the backdrop next shows.
        world->sceneManager()->drawAll();
        backdrop.forget();
    }
    // The raw fade decides which layers are drawn, the smoothed blend how they look: a fade of
    // 0.25 gives about 0.16. Strictly between 0 and 1, both HUD and menu are drawn.
    const float s = blendOf(f);
    if (f < 1.0f)
        drawHUD(s);
    if (f > 0.0f)
        drawMenu(s);
    // The small centre mark in play, when the player wants one and does not aim.
    if (f < 1.0f && settings.crosshair && !menu && !session.paused() && player &&
        player->aim <= 0.0f)
        screen->drawCrosshair();
    if (!menu)
        screen->drawHitMarker();
    if (session.paused())
        screen->drawPause();
    if (session.watching() && !menu)
    {
        wchar_t line[96];
        session.watchingLine(line, 96);
        screen->drawWatching(line);
    }
    screen->saveScreenshotIfAsked(); // the picture without the note that says so
    screen->drawScreenNote();
    driver->endScene();
}


bool Game::pictureStands(unsigned long events) const
{
    // The caller passes the event count it saw earlier; a different count now means input has
    // arrived since. An open panel also rules out keeping the picture.
    return menuAlone(*this) && !mainMenu->panelOpen() && events == input->events &&
           !screen->pictureWanted() && screen->backdrop().fresh();
}

void Screen::drawHUD(float s, const Player& player)
{
    // Laid out in 1024x768 pixels; u() takes a position to the window's.
    const float k = scale;
    const auto u = [k](int pixels) { return scaled(pixels, k); };
    // At s = 0 the bar spans 0 to 30; at s = 1 it spans -50 to -20, wholly above the window.
    const int r = hudOffset(s); // the bar's offset in those pixels
    driver->draw2DRectangle(video::SColor(100, 0, 0, 0),
                            core::rect<s32>(u(120), u(r), u(470), u(r + 30)));
    drawText(textFont, u(130), u(r + 6), kWhite, trw("Kills %d"), player.kills);
    drawText(textFont, u(230), u(r + 6), kWhite, trw("Accuracy %1.1f"),
             static_cast<double>(player.accuracy * 100.0f));
    drawText(textFont, u(360), u(r + 6), kWhite, trw("Score %d"), player.score);

    // A multiplier of 1 or less shows neither ring nor number.
    const float m = player.multiplier;
    if (m <= 1.0f)
        return;
    core::position2d<s32> points[kMaxGaugePoints];
    // The points come back in layout pixels with the bar's offset already in them, so they only
    // need scaling. A multiplier of 2.5 gives half a ring, from its fraction.
    const int count = gaugePoints(m, r, points);
    for (int i = 0; i < count; ++i)
        points[i] = core::position2d<s32>(u(points[i].X), u(points[i].Y));
    // Joins each point to the one before; the ring is left open where the fraction ends.
    for (int i = 1; i < count; ++i)
        driver->draw2DLine(points[i - 1], points[i], kWhite);
    // Cut to the whole part, not rounded: 2.9 reads 2 inside a ring nine tenths round.
    drawTextC(textFont, u(450), u(r + 15), kWhite, L"%d", static_cast<int>(m));
}

void Game::drawHUD(float s)
{
    // Dereferences player, so a frame with the fade below 1 needs one.
    screen->drawHUD(s, *player);
}

void Game::drawMenu(float s)
{
    if (mainMenu->draw(s))
        drawScores(s); // the table, unless a panel stands in for it
}

void Game::drawScores(float s)
{
    screen->drawScores(s, scores.entries(), session.chosenRow());
}

// Repeats the layout in drawScores: first row 45 below the panel's top, 15 per row, 150 to either
// side. Change both together, or the rectangles no longer match the rows drawn.
core::rect<s32> Screen::scoreRow(int index) const
{
    const core::position2d<s32> c = sPos(0.5f, 0.4f);
    const int top = c.Y + scaled(45 + 15 * index, scale);
    // One pixel short because Irrlicht counts both corners as inside: at scale 1, row 0 covers 45
    // to 59 and row 1 starts at 60.
    return core::rect<s32>(c.X - scaled(150, scale), top, c.X + scaled(150, scale),
                           top + scaled(15, scale) - 1);
}

void Screen::drawWatching(const wchar_t* line)
{
    // Passed through %ls so that a percent sign in the line is printed, not read as a format.
    drawTextC(textFont, windowWidth / 2, windowHeight - scaled(60, scale),
              video::SColor(255, 255, 255, 255), L"%ls", line);
}

void Screen::drawScores(float s, const std::list<HighScore>& scores, int chosenRow)
{
    // Needs s within 0..1, as blendOf keeps it; a negative value has no defined conversion to
    // unsigned.
    const u32 alpha = static_cast<u32>(s * 255.0f);
    const video::SColor white(alpha, 255, 255, 255);
    const video::SColor red(alpha, 255, 0, 0);
    const core::position2d<s32> c = sPos(0.5f, 0.4f);
    const float k = scale;
    const auto u = [k](int pixels) { return scaled(pixels, k); };
    const int x0 = c.X - u(150);
    const int y0 = c.Y;

    driver->draw2DRectangle(video::SColor(static_cast<u32>(s * 100.0f), 0, 0, 0),
                            core::rect<s32>(x0, y0, c.X + u(150), c.Y + u(200)));
    drawText(textFont, x0 + u(40), y0 + u(10), white, trw("Highscores"));
    drawText(textFont, x0 + u(20), y0 + u(30), white, trw("Kills"));
    drawText(textFont, x0 + u(80), y0 + u(30), white, trw("Time"));
    drawText(textFont, x0 + u(140), y0 + u(30), white, trw("Score"));

    const video::SColor chosen(alpha, 255, 220, 0);
    wchar_t timeText[32];
    int row = 45;
    int index = 0;
    // Rows run from 45 to 180, ten in all, and later entries are left out. The index counts along
    // with them, so chosenRow is a position in the list, and one outside it highlights nothing.
    for (auto entry = scores.begin(); entry != scores.end() && row < 185;
         ++entry, row += 15, ++index)
    {
        // The chosen colour wins over red. formatScoreTime drops the sign, so red alone tells a
        // negative time from a positive one.
        const video::SColor& colour =
            index == chosenRow ? chosen : entry->time < 0.0f ? red : white;
        const int y = y0 + u(row);
        drawText(textFont, x0 + u(30), y, colour, L"%d", entry->kills);
        formatScoreTime(entry->time, timeText, 32);
        drawText(textFont, x0 + u(90), y, colour, L"%ls", timeText);
        drawText(textFont, x0 + u(150), y, colour, L"%d", entry->score);
    }
}
