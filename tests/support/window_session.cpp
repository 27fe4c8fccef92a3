#include "window_session.h"

#include <X11/Xlib.h>
#include <irrlicht.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace
{
std::string trim(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}
} // namespace

void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

Xvfb::Xvfb(const char* screen)
{
    // Xvfb picks a free display itself and tells us its number, so tests that
    // start at the same moment never race for one.
    int channel[2];
    if (pipe(channel) != 0)
        return;
    pid = fork();
    if (pid == 0)
    {
        close(channel[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(channel[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    std::string number;
    char c;
    // The number arrives once the server is ready; give it a generous while.
    struct timeval limit = {30, 0};
    fd_set ready;
    while (true)
    {
        FD_ZERO(&ready);
        FD_SET(channel[0], &ready);
        if (select(channel[0] + 1, &ready, nullptr, nullptr, &limit) <= 0)
            break;
        if (read(channel[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(channel[0]);
    if (!number.empty())
    {
        name = ":" + number;
        return;
    }
    if (pid > 0)
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

Xvfb::~Xvfb()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

GameProcess::GameProcess(const std::string& folder, const std::string& display,
                         const std::vector<std::string>& args, const std::string& alsoftConf)
    : outputFile(folder + "/game-output.txt")
{
    const std::string binary = std::string(SKARROW_BINARY_DIR) + "/skarrow";
    pid = fork();
    if (pid != 0)
        return;
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    if (!alsoftConf.empty())
        setenv("ALSOFT_CONF", alsoftConf.c_str(), 1);
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

GameProcess::~GameProcess()
{
    if (running())
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool GameProcess::running()
{
    if (pid <= 0 || status != -1)
        return false;
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid)
    {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return false;
    }
    return true;
}

int GameProcess::wait(double seconds)
{
    for (double waited = 0; waited < seconds && running(); waited += 0.1)
        sleepSeconds(0.1);
    return running() ? -1 : status;
}

std::string GameProcess::output() const
{
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int runCommand(const std::string& command, std::string* output)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char chunk[512];
    while (fgets(chunk, sizeof chunk, pipe))
        text += chunk;
    const int raw = pclose(pipe);
    if (output)
        *output = text;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int xdotool(const std::string& display, const std::string& args)
{
    return runCommand("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
}

std::string waitForWindow(const std::string& display, const std::string& name, double seconds)
{
    for (double waited = 0; waited < seconds; waited += 0.2)
    {
        std::string ids;
        runCommand("DISPLAY=" + display + " xdotool search --name '" + name + "' 2>/dev/null", &ids);
        ids = trim(ids);
        if (!ids.empty())
            return ids.substr(0, ids.find('\n'));
        sleepSeconds(0.2);
    }
    return "";
}

std::string windowName(const std::string& display, const std::string& window)
{
    std::string name;
    runCommand("DISPLAY=" + display + " xdotool getwindowname " + window + " 2>/dev/null", &name);
    return trim(name);
}

bool closeWindow(const std::string& display, const std::string& window)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    const Window id = std::strtoul(window.c_str(), nullptr, 10);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", True);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(x, id, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
    return sent != 0;
}

bool screenshot(const std::string& display, const std::string& file)
{
    return runCommand("DISPLAY=" + display + " import -window root " + file + " 2>/dev/null") == 0;
}

namespace
{
irr::video::IImage* loadImage(irr::video::IVideoDriver* driver, const std::string& file)
{
    return driver->createImageFromFile(file.c_str());
}

const int kGrid = 48;
} // namespace

ImageStats imageStats(const std::string& file)
{
    ImageStats stats;
    irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
    device->getLogger()->setLogLevel(irr::ELL_NONE);
    irr::video::IImage* image = loadImage(device->getVideoDriver(), file);
    if (image)
    {
        stats.loaded = true;
        std::set<irr::u32> colours;
        double sum = 0;
        const irr::core::dimension2du size = image->getDimension();
        for (int gy = 0; gy < kGrid; ++gy)
            for (int gx = 0; gx < kGrid; ++gx)
            {
                const irr::video::SColor c =
                    image->getPixel(size.Width * gx / kGrid, size.Height * gy / kGrid);
                colours.insert(c.color & 0x00F0F0F0u);
                sum += (c.getRed() + c.getGreen() + c.getBlue()) / 3.0;
            }
        stats.distinctColours = static_cast<int>(colours.size());
        stats.meanBrightness = sum / (kGrid * kGrid);
        image->drop();
    }
    device->drop();
    return stats;
}

double imageDifference(const std::string& a, const std::string& b, Region region)
{
    irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
    device->getLogger()->setLogLevel(irr::ELL_NONE);
    irr::video::IImage* first = loadImage(device->getVideoDriver(), a);
    irr::video::IImage* second = loadImage(device->getVideoDriver(), b);
    double share = 0;
    if (first && second && first->getDimension() == second->getDimension())
    {
        const irr::core::dimension2du size = first->getDimension();
        if (region.right < 0)
            region = Region{0, 0, int(size.Width) - 1, int(size.Height) - 1};
        const int width = region.right - region.left + 1, height = region.bottom - region.top + 1;
        int differing = 0;
        for (int gy = 0; gy < kGrid; ++gy)
            for (int gx = 0; gx < kGrid; ++gx)
            {
                const irr::u32 x = region.left + width * gx / kGrid;
                const irr::u32 y = region.top + height * gy / kGrid;
                const irr::video::SColor p = first->getPixel(x, y), q = second->getPixel(x, y);
                const int delta = std::abs(int(p.getRed()) - int(q.getRed())) +
                                  std::abs(int(p.getGreen()) - int(q.getGreen())) +
                                  std::abs(int(p.getBlue()) - int(q.getBlue()));
                if (delta > 30)
                    ++differing;
            }
        share = static_cast<double>(differing) / (kGrid * kGrid);
    }
    if (first)
        first->drop();
    if (second)
        second->drop();
    device->drop();
    return share;
}
