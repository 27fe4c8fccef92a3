#pragma once
// How a run ends from outside the game: a stop signal (SIGTERM, SIGINT, SIGHUP)
// or the loss of the window system. Finished games are on disk by then, as
// Game::end saves the table; a game still being played is entered too, by
// main as Escape ends it after a stop signal, by the keeper below when the
// window system is lost.

// Catches the stop signals. Until deferStopSignals() they end the process at
// once with one line and status 128 + signal: nothing has been played yet.
void catchStopSignals();
// From the first frame on a stop signal only asks the frame loop to stop, and
// main shuts down as after the menu's exit. A second one ends the process as
// the signal always did, should the shutdown itself hang.
void deferStopSignals();
// The stop signal received since deferStopSignals(), 0 while none came.
int stopSignal();
// The line printed for a stop signal, with its line end, in English: the
// handler cannot call gettext; translate it with tr() elsewhere.
const char* stopMessage(int signal);

// Replaces Xlib's multi-line dump and exit on an X error or a broken
// connection (a killed or destroyed window) by one line and exit status 1.
// Neither can be recovered from: the device's window is gone.
void watchWindowSystem();
// What to save, once, when the window system is lost, before that line: it
// runs inside Xlib's handler and must not touch the display.
void keepOnWindowSystemLoss(void (*keep)());

// While forgiving, an X error is let pass and counted rather than ending the
// process: a driver may turn down a request the engine makes on the way to
// its window (vertical sync, which Xvfb's GLX refuses), and the game plays on
// without what was refused. Returns the errors let pass since forgiving began.
int forgiveWindowSystemErrors(bool forgive);
