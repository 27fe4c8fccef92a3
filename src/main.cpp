// Skarrow: reads the command line, opens the window and runs the frame loop.
#include "desktop/console.h"
#include "desktop/desktop.h"
#include "desktop/frame_pacer.h"
#include "desktop/frame_trace.h"
#include "desktop/shutdown.h"
#include "desktop/startup_trace.h"
#include "desktop/unused_shaders.h"
#include "desktop/window_watch.h"
#include "files/replay_file.h"
#include "game.h"
#include "input/gamepad.h"
#include "input/input.h"
#include "input/keyboard_layout.h"
#include "player.h"
#include "replay/frame_figures.h"
#include "screen/menu_backdrop.h"
#include "settings/options.h"
#include "settings/settings_file.h"
#include "text/translate.h"
#include "world/kept_texels.h"

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <vector>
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

// The frames of play; watching a replay (-p), they end with it.
void runFrames(IrrlichtDevice* device, Game* game, bool watching, bool vsyncHolds, bool music)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    wchar_t caption[kCaptionSize], shown[kCaptionSize] = L"";
    WindowWatch window(device);
    FramePacer pacer(device, vsyncHolds);
    FrameTrace trace;
    u32 previous = device->getTimer()->getTime();
    unsigned long drawnEvents = game->input->events; // as the last frame drawn saw them
    KeptTexels texels;
    texels.release(driver);
    while (stopSignal() == 0 && device->run())
    {
        window.beforeUpdate(*game);
        const u32 now = device->getTimer()->getTime();
        const float dt = frameStep(now, previous);
        previous = now;
        const int result = game->update(dt);
        const float fps =
            pacer.frontFps(game->menu, game->settings.menuFps, game->settings.maxFps);
        const bool drawn =
            pacer.startFrame(game->screen->active(), game->session.paused(), fps,
                             game->screen->pictureWanted(), game->pictureStands(drawnEvents));
        if (drawn)
        {
            game->draw();
            texels.release(driver); // the buttons' images load at their first frame
            drawnEvents = game->input->events;
            traceStartup("first_frame");
            if (!game->music)
                game->startSound(music);
        }
        trace.count(drawn, game->screen->backdrop().worldDraws());
        // Set only when it changes: each setting is a round trip to the X
        // server and a title bar the window manager draws again.
        std::swprintf(caption, kCaptionSize, L"Skarrow [fps %d]", driver->getFPS());
        if (std::wcscmp(caption, shown) != 0)
        {
            device->setWindowCaption(caption);
            std::wcscpy(shown, caption);
        }
        if (result == 1 || (watching && game->menu))
            break;
        pacer.finishFrame();
    }
}

// -b: the replay drawn as fast as the machine can, a sixtieth of a second of
// the game a frame, then what the game came to and how long the frames took.
// Exit status 1 when the game went another way than when it was recorded.
int runBenchmark(IrrlichtDevice* device, Game* game, const Replay& replay)
{
    const float kGamePerFrame = 1.0f / 60.0f;
    WindowWatch window(device);
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(replay.steps() / 2 + 1));
    auto last = std::chrono::steady_clock::now();
    while (stopSignal() == 0 && device->run() && !game->menu)
    {
        window.beforeUpdate(*game);
        if (game->session.paused())
            game->session.playOn(); // nobody watches: a lost focus does not stop the clock
        game->update(kGamePerFrame);
        game->draw();
        const auto now = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    if (!game->menu)
        return 1; // stopped before the end
    const Player& player = *game->player;
    std::printf("%s\n%s\n", replayedLine(player.kills, player.score, game->session.time()).c_str(),
                framesLine(frameFigures(frames)).c_str());
    const ReplayResult& recorded = replay.result;
    if (recorded.kills != player.kills || recorded.score != player.score ||
        recorded.shots != player.shots || recorded.time != game->session.time())
    {
        std::printf(tr("The recorded game came to %d kills, score %d: this replay went another way\n"),
                    recorded.kills, recorded.score);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    beginStartupTrace();
    keepConsoleHarmless();
    startTranslation();
    chooseLanguage("auto"); // the settings may choose another, once they are read
    Options options = parseOptions(argc, argv);
    if (options.usage)
    {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (!dataFolderPresent())
    {
        std::printf("%s", tr("Could not find the \"data\" folder: run Skarrow from the folder that holds it\n"));
        return 1;
    }

    // A replay brings its own world: the crowd's size and the forest it was played in.
    Replay replay;
    if (!options.replay.empty())
    {
        std::string why;
        if (!readReplay(options.replay, replay, why))
        {
            std::printf("%s\n", why.c_str());
            return 1;
        }
        options.clones = static_cast<int>(replay.start.clones);
        options.trees = static_cast<int>(replay.start.trees);
    }

    SettingsFile settingsFile;
    // Bindings are checked for shared keys on the player's own layout: on a
    // French keyboard Z is where W's place is.
    Settings settings = settingsFile.load(KeyboardLayout::snapshot());
    chooseLanguage(kLanguageChoices[settings.language]);
    applyWindowSettings(settings, options);
    if (options.benchmark)
        settings.vsync = false; // as fast as it draws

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
    skipUnusedShaders();
    IrrlichtDevice* device = createPacedDevice(window, vsyncHolds);
    if (!device)
    {
        std::printf(tr("Could not open an OpenGL window of %dx%d\n"), options.width, options.height);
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
    // -b draws at once, and plays its sounds; the game's first frame waits for no audio device.
    if (!game->init(options.width, options.height, options.clones, options.trees,
                    options.music, !options.benchmark))
    {
        Game::destroy();
        device->drop();
        return 1;
    }
    int status = 0;
    if (!options.replay.empty())
    {
        std::string why;
        if (!game->watch(replay, options.replay, why))
        {
            std::printf("%s\n", why.c_str());
            status = 1;
        }
    }
    deferStopSignals();
    // Lost, the window system takes the window with it; the game played stays
    // the player's (a game watched again is no new game).
    keepOnWindowSystemLoss([] {
        Game* playing = Game::instance;
        if (playing && !playing->menu && !playing->session.watching())
        {
            playing->menu = true;
            playing->scores.record(playing->player->entry(playing->session.time()),
                                   ScoreTable::kFile);
        }
    });
    if (status == 0 && options.benchmark)
        status = runBenchmark(device, game, replay);
    else if (status == 0)
        runFrames(device, game, !options.replay.empty(), vsyncHolds, options.music);
    // A game the window's close or a stop signal cut short ends as Escape
    // ends it: the player's last game is in the table.
    if (!game->menu)
        game->end();

    Game::destroy();
    device->drop();
    const int signal = stopSignal();
    if (signal == 0)
        return status;
    // Here, not in the signal handler, there is time to look the line up.
    std::fputs(tr(stopMessage(signal)), stdout);
    return 128 + signal; // as a shell reports a process the signal ended
}
