// Skarrow: reads the command line, opens the window and runs the frame loop.
#include "desktop/console.h"
#include "desktop/desktop.h"
#include "desktop/frame_pacer.h"
#include "desktop/shutdown.h"
#include "desktop/startup_trace.h"
#include "desktop/window_watch.h"
#include "game.h"
#include "input/gamepad.h"
#include "input/input.h"
#include "input/keyboard_layout.h"
#include "settings/options.h"
#include "settings/settings_file.h"

#include <cstdio>
#include <cwchar>
#include <sys/stat.h>

using namespace irr;

namespace
{
const int kCaptionSize = 32;

bool dataFolderPresent()
{
    struct stat info;
    return stat("data", &info) == 0 && S_ISDIR(info.st_mode);
}

void runFrames(IrrlichtDevice* device, Game* game, bool vsyncHolds)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    wchar_t caption[kCaptionSize], shown[kCaptionSize] = L"";
    WindowWatch window(device);
    FramePacer pacer(device, vsyncHolds);
    u32 previous = device->getTimer()->getTime();
    while (stopSignal() == 0 && device->run())
    {
        window.beforeUpdate(*game);
        const u32 now = device->getTimer()->getTime();
        const float dt = frameStep(now, previous);
        previous = now;
        const int result = game->update(dt);
        const float fps =
            pacer.frontFps(game->menu, game->settings.menuFps, game->settings.maxFps);
        if (pacer.startFrame(game->screen->active(), game->paused, fps,
                             game->screen->pictureWanted()))
        {
            game->draw();
            traceStartup("first_frame");
        }
        // Set only when it changes: each setting is a round trip to the X
        // server and a title bar the window manager draws again.
        std::swprintf(caption, kCaptionSize, L"Skarrow [fps %d]", driver->getFPS());
        if (std::wcscmp(caption, shown) != 0)
        {
            device->setWindowCaption(caption);
            std::wcscpy(shown, caption);
        }
        if (result == 1)
            break;
        pacer.finishFrame();
    }
}
} // namespace

int main(int argc, char** argv)
{
    beginStartupTrace();
    keepConsoleHarmless();
    Options options = parseOptions(argc, argv);
    if (options.usage)
    {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (!dataFolderPresent())
    {
        std::printf("Could not find the \"data\" folder: run Skarrow from the folder that holds it\n");
        return 1;
    }

    SettingsFile settingsFile;
    // Bindings are checked for shared keys on the player's own layout: on a
    // French keyboard Z is where W's place is.
    const Settings settings = settingsFile.load(KeyboardLayout::snapshot());
    applyWindowSettings(settings, options);

    catchStopSignals();
    watchWindowSystem(); // before the window: a size X refuses gets one line too
    if (options.desktopSize)
    {
        const core::dimension2du desktop = desktopResolution();
        options.width = static_cast<int>(desktop.Width);
        options.height = static_cast<int>(desktop.Height);
    }
    Input input;
    // Always a window: fullscreen is the window manager's, at the desktop's
    // size (the engine's own would switch the video mode and grab the keyboard).
    SIrrlichtCreationParameters window;
    window.DriverType = video::EDT_OPENGL;
    window.WindowSize = core::dimension2d<u32>(options.width, options.height);
    window.Bits = 32;
    window.Stencilbuffer = true;
    window.Vsync = settings.vsync;
    window.EventReceiver = &input;
    bool vsyncHolds = false;
    IrrlichtDevice* device = createPacedDevice(window, vsyncHolds);
    if (!device)
    {
        std::printf("Could not open an OpenGL window of %dx%d\n", options.width, options.height);
        return 1;
    }
    // The engine's notes on every texture it loads would break up the game's
    // own progress line; its warnings and errors still show.
    device->getLogger()->setLogLevel(ELL_WARNING);
    device->setResizable(true); // the view and the interface follow the window's size
    if (options.fullscreen)
        coverDesktop(device);
    // Always opened, so that the panel's switch works at once; off, the game
    // only ignores the pad's reports.
    openGamepads(device);
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    device->setWindowCaption(L"Skarrow");
    traceStartup("window");

    Game* game = Game::create(driver, smgr, &input, device->getGUIEnvironment(),
                              device->getCursorControl(), device->getFileSystem());
    game->settings = settings;
    game->settingsFile = &settingsFile;
    if (!game->init(options.width, options.height, options.clones, options.trees,
                    options.music))
    {
        Game::destroy();
        device->drop();
        return 1;
    }
    deferStopSignals();
    // Lost, the window system takes the window with it; the game played stays
    // the player's.
    keepOnWindowSystemLoss([] {
        Game* playing = Game::instance;
        if (playing && !playing->menu)
        {
            playing->menu = true;
            playing->scores.record(playing->player->entry(playing->time), ScoreTable::kFile);
        }
    });
    runFrames(device, game, vsyncHolds);
    // A game the window's close or a stop signal cut short ends as Escape
    // ends it: the player's last game is in the table.
    if (!game->menu)
        game->end();

    Game::destroy();
    device->drop();
    const int signal = stopSignal();
    if (signal == 0)
        return 0;
    std::fputs(stopMessage(signal), stdout);
    return 128 + signal; // as a shell reports a process the signal ended
}
