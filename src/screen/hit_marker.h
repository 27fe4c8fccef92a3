#pragma once
// What the player sees of a kill, at any distance: a mark of four short
// strokes round the crosshair for a fraction of a second (red for a head shot),
// and the points won rising from it with what earned them ("+20 Head shot").
#include <irrlicht.h>

class HitMarker
{
public:
    //! How long the mark shows, and the points rise, in seconds of game time.
    static constexpr float kMarkTime = 0.4f;
    static constexpr float kPointsTime = 1.0f;

    // A shot has killed: the mark and the points start again from now.
    void show(bool headShot, int points, const wchar_t* label);
    void update(float dt);
    void clear();
    // Seconds since the kill shown, or negative when nothing shows.
    float age() const { return shownFor; }
    bool headShot() const { return head; }
    const irr::core::stringw& pointsText() const { return text; }

    // Draws round (x, y), the window's centre, at the interface's scale.
    void draw(irr::video::IVideoDriver* driver, irr::gui::IGUIFont* font, irr::s32 x, irr::s32 y,
              float ui) const;

private:
    void drawMark(irr::video::IVideoDriver* driver, irr::s32 x, irr::s32 y, float ui) const;
    void drawPoints(irr::gui::IGUIFont* font, irr::s32 x, irr::s32 y, float ui) const;

    float shownFor = -1.0f;
    bool head = false;
    irr::core::stringw text; // made at the kill, not every frame
};
