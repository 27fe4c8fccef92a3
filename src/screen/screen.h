#pragma once
// The window as the game draws on it: its size and focus, the interface's
// scale and font, and what is drawn over the world: the HUD, the score table,
// the crosshair, the pause banner, the notes at its foot and the screenshots.
#include "files/score_table.h"
#include "hit_marker.h"

#include <irrlicht.h>

#include <cstdarg>
#include <list>
#include <memory>

class FontShelf;
class MenuBackdrop;
class Player;
class TextFont;

class Screen
{
public:
    Screen(irr::video::IVideoDriver* driver, irr::gui::IGUIEnvironment* gui,
           irr::gui::ICursorControl* cursor);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // ---- screen/window_size.cpp: the window's size and the interface's scale ----
    // The window has a new size; false when it already had it.
    bool resize(int width, int height);
    // Works out ui and font from the window's height and the ui_scale setting.
    void scaleInterface(float uiScale);
    // A point given in fractions of a centred 4:3 area of the window, in pixels.
    irr::core::position2d<irr::s32> sPos(float x, float y) const;
    // The small centre mark in play.
    void drawCrosshair();
    // What a kill shows round the crosshair, at the window's centre.
    void drawHitMarker() const;
    //! Shown by the player's kills and run by its update.
    HitMarker& hitMarker() { return marker; }
    const HitMarker& hitMarker() const { return marker; }
    // Mouse motion since the last call, in pixels; puts the cursor back in the middle.
    irr::core::vector3df pointerMotion();

    // ---- screen/draw.cpp: the HUD and the score table ----
    // Text at (x, y), or centred on it (drawTextC), in the font (the built-in
    // one when null); a text too long for the buffer is cut.
    void drawText(irr::gui::IGUIFont* font, int x, int y, const irr::video::SColor& colour,
                  const wchar_t* format, ...);
    void drawTextC(irr::gui::IGUIFont* font, int x, int y, const irr::video::SColor& colour,
                   const wchar_t* format, ...);
    void drawFormatted(bool centre, irr::gui::IGUIFont* font, int x, int y,
                       const irr::video::SColor& colour, const wchar_t* format, va_list args);
    void drawHUD(float s, const Player& player);
    // The table, the row of chosenRow (-1 for none) in its own colour.
    void drawScores(float s, const std::list<HighScore>& scores, int chosenRow = -1);
    // Where the table's row of that index lies on the screen (both corners inclusive).
    irr::core::rect<irr::s32> scoreRow(int index) const;
    // The line that says a replay is being watched, at the foot of the screen.
    void drawWatching(const wchar_t* line);
    //! The world behind the menu, drawn less often than the menu over it.
    MenuBackdrop& backdrop() { return *menuBackdrop; }

    // ---- screen/screenshot.cpp: F12 saves the picture ----
    // The next frame drawn is saved as a picture.
    void askScreenshot() { screenshotWanted = true; }
    // Saves the frame drawn so far when asked; before the note that would say so.
    void saveScreenshotIfAsked();
    // Saves what the window shows as a PNG named by the date and time under
    // the player's pictures folder; says on screen how it went.
    void saveScreenshot();
    // A line at the foot of the screen for two seconds, and drawing it.
    void showNote(const irr::core::stringw& text);
    //! The line showNote put up last.
    const irr::core::stringw& note() const { return noteText; }
    void drawScreenNote();
    // Something new to show while the picture otherwise stands (paused): a
    // picture F12 asked for, or a note on screen.
    bool pictureWanted() const;
    //! F12 asked for the next frame drawn.
    bool screenshotAsked() const { return screenshotWanted; }

    // ---- desktop/pause.cpp: the banner over paused play ----
    void drawPause();

    int width() const { return windowWidth; }
    int height() const { return windowHeight; }
    //! The factor on the interface's 1024x768 pixel layout: the window's height
    //! over 768 times the ui_scale setting.
    float ui() const { return scale; }
    //! the shelf's (or, without the TrueType face, the GUI's font cache): the
    //! text font at ui's own size.
    irr::gui::IGUIFont* font() const { return textFont; }
    // The bold face for a menu button's word on a button so high; null before
    // the first scaleInterface or when the face cannot be read.
    TextFont* wordFont(const wchar_t* word, int buttonHeight);
    void setFont(irr::gui::IGUIFont* font) { textFont = font; } // a stand-in (tests)
    //! The window has the focus and is shown (a window without a window
    //! manager may never report the focus: then true).
    bool active() const { return windowActive; }
    void setActive(bool active) { windowActive = active; }
    irr::gui::ICursorControl* cursor() const { return pointer; }
    irr::video::IVideoDriver* videoDriver() const { return driver; }
    irr::gui::IGUIEnvironment* guiEnvironment() const { return gui; }

private:
    // One text function's own buffer: a text too long for it is cut, never
    // overrun, and the string keeps its storage from frame to frame.
    struct TextSlot
    {
        static const int kSize = 128;
        wchar_t buffer[kSize];
        irr::core::stringw text;
    };

    //! engine; from the Game, valid while main's device lives.
    irr::video::IVideoDriver* driver;
    irr::gui::IGUIEnvironment* gui;
    irr::gui::ICursorControl* pointer;
    int windowWidth = 0, windowHeight = 0;
    float scale = 1.0f;
    irr::gui::IGUIFont* textFont = nullptr;
    //! The fonts of every size asked for, made by the first scaleInterface; the
    //! textures are the driver's, so the Screen goes before the device.
    std::unique_ptr<FontShelf> fonts;
    //! Its picture is the driver's too.
    std::unique_ptr<MenuBackdrop> menuBackdrop;
    bool windowActive = true;
    bool screenshotWanted = false;
    //! The line showNote put up, and until when it shows (steady-clock seconds,
    //! not game time: it shows while paused too).
    irr::core::stringw noteText;
    double noteUntil = 0.0;
    TextSlot slots[2]; // left-aligned and centred text
    HitMarker marker;
};
