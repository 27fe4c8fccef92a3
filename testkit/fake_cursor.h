#pragma once
// A cursor for headless runs: the null device has no pointer to warp, and the
// game re-centres the cursor every frame of play.
#include <irrlicht.h>

// A cursor control that only remembers where it was put.
class FakeCursor : public irr::gui::ICursorControl
{
public:
    void setVisible(bool visible) override { Visible = visible; }
    bool isVisible() const override { return Visible; }
    void setPosition(const irr::core::position2d<irr::f32>& pos) override
    {
        setPosition(pos.X, pos.Y);
    }
    void setPosition(irr::f32 x, irr::f32 y) override
    {
        setPosition(static_cast<irr::s32>(x), static_cast<irr::s32>(y));
    }
    void setPosition(const irr::core::position2d<irr::s32>& pos) override { Position = pos; }
    void setPosition(irr::s32 x, irr::s32 y) override { Position.set(x, y); }
    const irr::core::position2d<irr::s32>& getPosition() override { return Position; }
    irr::core::position2d<irr::f32> getRelativePosition() override
    {
        return irr::core::position2d<irr::f32>(0.f, 0.f);
    }
    void setReferenceRect(irr::core::rect<irr::s32>* = 0) override {}

    bool Visible = true;
    irr::core::position2d<irr::s32> Position;
};
