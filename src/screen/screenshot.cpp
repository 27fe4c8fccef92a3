// F12 saves the picture: a PNG of the window as it shows, in the player's
// pictures folder, and a note on screen for two seconds. A folder that cannot
// be made is said on screen and play goes on.
#include "screenshot.h"

#include "game.h"
#include "text/translate.h"
#include "ui_scale.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

using namespace irr;

namespace
{
const double kNoteSeconds = 2.0;
const video::SColor kNoteText(255, 255, 255, 255);
const video::SColor kNoteBack(150, 0, 0, 0);

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}
} // namespace

std::string screenshotFolder()
{
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures && *pictures)
        return std::string(pictures) + "/Skarrow";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/Pictures/Skarrow";
    return "";
}

std::string screenshotName(std::time_t when, int sameSecond)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "Skarrow-%Y-%m-%d_%H-%M-%S", &local);
    std::string name = text;
    if (sameSecond > 1)
        name += "-" + std::to_string(sameSecond);
    return name + ".png";
}

bool makeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            break;
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Game::saveScreenshot()
{
    const std::string folder = screenshotFolder();
    if (folder.empty() || !makeFolders(folder))
    {
        const std::string line =
            formatText(tr("Could not make the folder \"%s\" for screenshots"), folder.c_str());
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        showNote(widen(line.c_str()).c_str());
        return;
    }
    const std::time_t when = std::time(nullptr);
    std::string file;
    for (int same = 1; file.empty() || exists(file); ++same)
        file = folder + "/" + screenshotName(when, same);
    video::IImage* image = driver->createScreenShot();
    const bool written = image && driver->writeImageToFile(image, file.c_str());
    if (image)
        image->drop();
    if (!written)
    {
        const std::string line = formatText(tr("Could not save the screenshot \"%s\""), file.c_str());
        std::printf("%s\n", line.c_str());
        showNote(widen(line.c_str()).c_str());
        return;
    }
    showNote(trw("Screenshot saved"));
}

void Game::showNote(const core::stringw& text)
{
    noteText = text;
    noteUntil = now() + kNoteSeconds;
}

void Game::drawScreenNote()
{
    if (now() >= noteUntil)
        return;
    const s32 x = width / 2, y = height - scaled(60, ui);
    const core::dimension2d<u32> size =
        font ? font->getDimension(noteText.c_str()) : core::dimension2d<u32>(300, 14);
    const s32 halfWidth = static_cast<s32>(size.Width) / 2 + scaled(12, ui);
    const s32 halfHeight = static_cast<s32>(size.Height) / 2 + scaled(6, ui);
    driver->draw2DRectangle(kNoteBack,
                            core::rect<s32>(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight));
    drawTextC(font, x, y, kNoteText, L"%ls", noteText.c_str());
}
