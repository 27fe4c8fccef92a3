/*
 * Leaves the capture to ImageMagick's import, run through the shell with its error text dropped;
 * exit status 0 counts as a picture taken.
 */
#include "screenshot.h"

#include <cstdlib>

bool screenshot(const std::string& display, const std::string& file)
{
    const std::string command = "DISPLAY=" + display + " import -window root " + file + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

std::string screenshotIn(const TempDir& folder, const std::string& display, const std::string& name)
{
    const std::string file = folder.file(name);
    return screenshot(display, file) ? file : "";
}
