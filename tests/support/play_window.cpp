#include "play_window.h"

#include "screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace irr;

PlayWindow::PlayWindow(const char* screen, u32 width, u32 height, int clones) : xvfb(screen)
{
    if (!xvfb.running() || !folder.ready())
        return;
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 0); // heard in the audio tests
    device = createDevice(video::EDT_OPENGL, core::dimension2du(width, height), 32, false, true,
                          false, &input);
    if (!device)
        return;
    device->getLogger()->setLogLevel(ELL_ERROR);
    game = Game::create(device->getVideoDriver(), device->getSceneManager(), &input,
                        device->getGUIEnvironment(), device->getCursorControl(),
                        device->getFileSystem());
    testing::internal::CaptureStdout(); // the progress line
    ready = game->init(int(width), int(height), clones, 0, false);
    testing::internal::GetCapturedStdout();
    if (!ready)
        return;
    game->start();
    play(0.6f); // the menu fades out
}

PlayWindow::~PlayWindow()
{
    Game::destroy(); // while the engine still runs
    if (device)
        device->drop();
}

void PlayWindow::play(float seconds)
{
    for (int frame = 0; frame < int(seconds / kStep + 0.5f); ++frame)
    {
        device->run();
        game->update(kStep);
        game->draw();
    }
}

video::IImage* PlayWindow::grab()
{
    // The driver's own screenshot reads the front buffer, which this X server leaves black.
    const std::string file = folder.file("screen.png");
    if (!screenshot(xvfb.display(), file))
        return nullptr;
    return device->getVideoDriver()->createImageFromFile(file.c_str());
}
