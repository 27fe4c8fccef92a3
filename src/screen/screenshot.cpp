// F12 saves the picture: a PNG of the window as it shows, in the player's
// pictures folder, and a note on screen for two seconds. A folder that cannot
// be made is said on screen and play goes on.
#include "screenshot.h"

#include "screen.h"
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

void Screen::saveScreenshotIfAsked()
{
    if (screenshotWanted)
        saveScreenshot();
    screenshotWanted = false;
}

void Screen::saveScreenshot()
{
    const std::string folder = screenshotFolder();
    if (folder.empty() || !makeFolders(folder))
    {
        const std::string line = "Could not make the folder \"" + folder + "\" for screenshots";
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        showNote(core::stringw(line.c_str()));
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
        const std::string line = "Could not save the screenshot \"" + file + "\"";
        std::printf("%s\n", line.c_str());
        showNote(core::stringw(line.c_str()));
        return;
    }
    showNote(L"Screenshot saved");
}

void Screen::showNote(const core::stringw& text)
{
    noteText = text;
    noteUntil = now() + kNoteSeconds;
}

void Screen::drawScreenNote()
{
    if (now() >= noteUntil)
        return;
    const s32 x = windowWidth / 2, y = windowHeight - scaled(60, scale);
    const core::dimension2d<u32> size =
        textFont ? textFont->getDimension(noteText.c_str()) : core::dimension2d<u32>(300, 14);
    const s32 halfWidth = static_cast<s32>(size.Width) / 2 + scaled(12, scale);
    const s32 halfHeight = static_cast<s32>(size.Height) / 2 + scaled(6, scale);
    driver->draw2DRectangle(kNoteBack,
                            core::rect<s32>(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight));
    drawTextC(textFont, x, y, kNoteText, L"%ls", noteText.c_str());
}
