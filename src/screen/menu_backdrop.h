#pragma once
// The world behind the menu. The menu's camera drifts a radian a minute, so
// the world there is drawn into a picture of half the window's size twenty
// times a second and that picture stretched over the window at every menu
// frame; the title, buttons, table and panels go on top at the menu's own
// rate. On llvmpipe a world frame at 1024x768 costs 35 to 50 ms of CPU, the
// stretched picture well under one.
#include <irrlicht.h>

#include <chrono>

class MenuBackdrop
{
public:
    //! How often the world behind the menu is drawn again, a second.
    static constexpr double kWorldFps = 20.0;

    explicit MenuBackdrop(irr::video::IVideoDriver* driver);
    ~MenuBackdrop(); // gives its picture back to the driver
    MenuBackdrop(const MenuBackdrop&) = delete;
    MenuBackdrop& operator=(const MenuBackdrop&) = delete;

    // Whether draw can cover the window (false on the null driver, or
    // where the driver draws into no texture); makes the picture when asked first.
    bool available() { return fitPicture(); }
    // Covers the window with the world as the scene manager draws it, drawn
    // again when the kept picture is a twentieth of a second old, the window
    // changed size or the world was last drawn otherwise. False, with nothing
    // drawn, where the driver cannot draw into a texture (the null driver).
    bool draw(irr::scene::ISceneManager* smgr);
    // The picture kept would be drawn as it is: the world in it is not yet
    // due again (twenty times a second) and the window has kept its size.
    bool fresh() const;
    // The world was drawn straight onto the window (play, the menu's fade):
    // the kept picture no longer follows on from it.
    void forget() { kept = false; }
    //! How many times the world was drawn into the picture so far.
    long worldDraws() const { return draws; }

private:
    using Clock = std::chrono::steady_clock;

    // The picture at half the window's size, made anew when that changed; false without one.
    bool fitPicture();
    void drawWorld(irr::scene::ISceneManager* smgr);
    void stretchPicture();

    //! engine; valid while main's device lives (the Screen that owns this goes first).
    irr::video::IVideoDriver* driver;
    //! the driver's render target, removed by the destructor; null until the first draw.
    irr::video::ITexture* picture = nullptr;
    irr::core::dimension2du windowSize;
    bool unsupported = false;
    bool kept = false;
    Clock::time_point dueAt; // when the world is to be drawn again
    long draws = 0;
};
