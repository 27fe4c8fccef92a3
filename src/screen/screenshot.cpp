// F12 saves the picture: a PNG of the window as it shows, in the player's
// pictures folder, and a note on screen for two seconds. A folder that cannot
// be made is said on screen and play goes on.
#include "screenshot.h"

#include "screen.h"
#include "text/translate.h"
#include "ui_scale.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include <GL/gl.h>

using namespace irr;

namespace
{
const double kNoteSeconds = 2.0;
const video::SColor kNoteText(255, 255, 255, 255);
const video::SColor kNoteBack(150, 0, 0, 0);

// Steady clock seconds, so that setting the system's time neither cuts a note short nor holds it
// on screen; only differences mean anything.
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The frame just drawn, read from the back buffer before it is shown. The
// engine's own screenshot reads the front buffer, which a composited or
// virtual screen (Xvfb, most desktops now) never fills: the picture came out
// black. Other drivers (the null one in tests) keep the engine's.
video::IImage* readFrame(video::IVideoDriver* driver)
{
    if (driver->getDriverType() != video::EDT_OPENGL)
        return driver->createScreenShot();
    const core::dimension2du size = driver->getScreenSize();
    video::IImage* image = driver->createImage(video::ECF_R8G8B8, size);
    if (!image || size.Width == 0 || size.Height == 0)
        return image;
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    u8* pixels = static_cast<u8*>(image->lock());
    glReadPixels(0, 0, static_cast<GLsizei>(size.Width), static_cast<GLsizei>(size.Height), GL_RGB,
                 GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    // GL's rows go up from the bottom, a picture's down from the top.
    const u32 pitch = image->getPitch();
    std::vector<u8> row(pitch);
    for (u32 top = 0, bottom = size.Height - 1; top < bottom; ++top, --bottom)
    {
        std::memcpy(row.data(), pixels + top * pitch, pitch);
        std::memcpy(pixels + top * pitch, pixels + bottom * pitch, pitch);
        std::memcpy(pixels + bottom * pitch, row.data(), pitch);
    }
    image->unlock();
    return image;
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
    // A variable set to nothing counts as unset: with XDG_PICTURES_DIR empty and HOME=/home/me the
    // result is /home/me/Pictures/Skarrow.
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
    // Makes the folders from the top down: /a/b gives /a, then /a/b. The search starts at 1 so
    // that a leading slash is not taken for a folder of its own.
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            break;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is passed over above even when a plain file holds the name, so what counts is whether
    // the whole path is a directory now.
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
    video::IImage* image = readFrame(driver);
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

void Screen::showNote(const core::stringw& text)
{
    noteText = text;
    noteUntil = now() + kNoteSeconds;
}

bool Screen::pictureWanted() const
{
    return screenshotWanted || now() < noteUntil;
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
