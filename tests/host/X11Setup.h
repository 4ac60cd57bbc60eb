#pragma once

// Xlib set up for a process that hosts plug-ins, for as long as the object lives. Create it before
// JUCE initialises: the plug-in's own message thread and the host's thread both call Xlib.
class X11ForHosting
{
public:
    X11ForHosting();
    ~X11ForHosting();

    X11ForHosting (const X11ForHosting&) = delete;
    X11ForHosting& operator= (const X11ForHosting&) = delete;
};
