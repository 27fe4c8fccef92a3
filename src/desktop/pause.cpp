// Play stands still while the window is away (another window took the focus,
// or it was minimised): the player is elsewhere, so the game neither plays on
// without them nor holds on to their pointer.
#include "game.h"

#include "input/input.h"
#include "screen/screen.h"
#include "screen/ui_scale.h"
#include "text/translate.h"

using namespace irr;

namespace
{
const video::SColor kNoteText(255, 255, 255, 255);
const video::SColor kNoteBack(150, 0, 0, 0);
const int kNoteHalfWidth = 270;
const int kNoteHalfHeight = 32;
} // namespace

void Game::windowLost()
{
    // Keys and buttons let go of elsewhere never send their release here.
    input->releaseAll();
    if (menu || session.paused())
        return;
    session.pause();
    // Shown and left where it is, for the player's other windows.
    screen->cursor()->setVisible(true);
}

int Game::updatePaused(float dt)
{
    if (input->pressed(KEY_ESCAPE))
        end();
    else if (screen->active() && (input->pressed(KEY_RETURN) || input->pressed(KEY_LBUTTON)))
    {
        session.playOn();
        input->releaseAll(); // the click that brings the game back fires no shot
        screen->cursor()->setVisible(false);
        mouseDelta(); // back to the middle; the way the pointer went while away is no look
    }
    if (session.paused())
    {
        // The clock runs on for the recording alone, so that a replay shows
        // the pause where and as long as it was; the world stands still.
        session.holdStill(dt);
    }
    input->clearLastKey();
    return 0;
}

void Screen::drawPause()
{
    const core::position2d<s32> centre(windowWidth / 2, windowHeight / 2);
    const s32 halfWidth = scaled(kNoteHalfWidth, scale);
    const s32 halfHeight = scaled(kNoteHalfHeight, scale);
    driver->draw2DRectangle(kNoteBack, core::rect<s32>(centre.X - halfWidth, centre.Y - halfHeight,
                                                       centre.X + halfWidth, centre.Y + halfHeight));
    drawTextC(textFont, centre.X, centre.Y - scaled(14, scale), kNoteText, trw("Paused"));
    drawTextC(textFont, centre.X, centre.Y + scaled(12, scale), kNoteText,
         trw("Click in the window or press Enter to play on, Escape to end the game"));
}
