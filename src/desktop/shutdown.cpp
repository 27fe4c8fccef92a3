// The stop signals and the window system's fatal errors.
#include "shutdown.h"
#include "text/translate.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace
{
struct StopSignal
{
    int number;
    const char* message;
};

const StopSignal kStopSignals[] = {
    {SIGTERM, N_("Stopped by SIGTERM: the high scores are saved\n")},
    {SIGINT, N_("Stopped by SIGINT: the high scores are saved\n")},
    {SIGHUP, N_("Stopped by SIGHUP: the high scores are saved\n")},
};

volatile std::sig_atomic_t received = 0;
volatile std::sig_atomic_t deferred = 0;

// Only async-signal-safe calls in here: write and _exit, or a flag.
void onStopSignal(int number)
{
    if (deferred)
    {
        received = number;
        return;
    }
    // Its own line even when the forest's progress line is still open.
    const char* message = stopMessage(number);
    size_t length = 0;
    while (message[length] != '\0')
        ++length;
    ssize_t ignored = ::write(STDOUT_FILENO, "\n", 1);
    ignored = ::write(STDOUT_FILENO, message, length);
    (void)ignored;
    ::_exit(128 + number);
}

void install(int flags)
{
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (const StopSignal& signal : kStopSignals)
        sigaction(signal.number, &action, nullptr);
}

// Xlib calls these from inside whatever request found the fault, so nothing
// may touch the display again; the process ends here. _exit, because exit
// handlers (the sound device's among them) could wait on what is broken.
bool forgiving = false;
int forgiven = 0;
void (*keeper)() = nullptr;

void keepWhatCanBeKept()
{
    void (*keep)() = keeper;
    keeper = nullptr; // once, even should keeping meet the fault again
    if (keep)
        keep();
}

int onXError(Display* display, XErrorEvent* error)
{
    if (forgiving)
    {
        ++forgiven;
        return 0;
    }
    char text[160];
    XGetErrorText(display, error->error_code, text, sizeof text);
    keepWhatCanBeKept();
    std::printf(tr("Window system error, quitting: %s\n"), text);
    std::fflush(stdout);
    ::_exit(1);
}

int onXConnectionLost(Display*)
{
    keepWhatCanBeKept();
    std::printf("%s", tr("Lost the connection to the window system, quitting\n"));
    std::fflush(stdout);
    ::_exit(1);
}
} // namespace

void catchStopSignals()
{
    deferred = 0;
    install(0);
}

void deferStopSignals()
{
    deferred = 1;
    // SA_RESTART: a save under way is not cut short by the signal.
    install(SA_RESTART | SA_RESETHAND);
}

int stopSignal()
{
    return received;
}

const char* stopMessage(int signal)
{
    for (const StopSignal& stop : kStopSignals)
        if (stop.number == signal)
            return stop.message;
    return N_("Stopped by a signal\n");
}

int forgiveWindowSystemErrors(bool forgive)
{
    const int count = forgiven;
    forgiving = forgive;
    forgiven = 0;
    return count;
}

void watchWindowSystem()
{
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXConnectionLost);
}

void keepOnWindowSystemLoss(void (*keep)())
{
    keeper = keep;
}
