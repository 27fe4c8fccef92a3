#pragma once
// A headless engine device (the null driver) for tests: scene manager, mesh and
// image loading, terrain and collision, no window.
#include <irrlicht.h>

class FakeCursor;

struct NullDevice
{
    NullDevice();
    ~NullDevice();
    NullDevice(const NullDevice&) = delete;
    NullDevice& operator=(const NullDevice&) = delete;

    irr::IrrlichtDevice* device;
    irr::video::IVideoDriver* driver;
    irr::scene::ISceneManager* smgr;
    irr::gui::IGUIEnvironment* gui;
    irr::io::IFileSystem* fs;
    FakeCursor* cursor; // a cursor whose position the test sets
};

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
