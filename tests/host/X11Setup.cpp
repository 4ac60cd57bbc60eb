#include "X11Setup.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace
{
// Plug-in windows come and go while the host tests run; a stray X error must not end the run.
int tolerantXErrorHandler (Display*, XErrorEvent*)
{
    return 0;
}

// An X server that is not started with -noreset resets when its last client disconnects, and
// drops the connections that arrive while it resets: the new client's first write, its connection
// setup, fails with EPIPE and SIGPIPE ends the process. Every load of the plug-in connects anew
// (JUCE's plug-in message thread opens a display when it starts and closes it when the plug-in's
// last object goes), so between two loads a test process can leave the server without clients.
// Holding one connection of its own for the whole run keeps the server from resetting under it.
Display* heldConnection = nullptr;

// The held connection may itself arrive during a reset that another process's last client
// started; with SIGPIPE ignored for that moment, a dropped attempt is an ordinary failure.
Display* connectThroughAReset()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return nullptr;

    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction (SIGPIPE, &ignore, &previous);

    Display* display = nullptr;
    for (int attempt = 0; attempt < 100 && display == nullptr; ++attempt)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    sigaction (SIGPIPE, &previous, nullptr);
    return display;
}
} // namespace

X11ForHosting::X11ForHosting()
{
    XInitThreads();
    XSetErrorHandler (tolerantXErrorHandler);
    heldConnection = connectThroughAReset();
}

X11ForHosting::~X11ForHosting()
{
    if (heldConnection != nullptr)
        XCloseDisplay (heldConnection);
    heldConnection = nullptr;
}
