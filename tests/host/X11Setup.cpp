#include "X11Setup.h"

#include <X11/Xlib.h>

namespace
{
// Plug-in windows come and go while the host tests run; a stray X error must not end the run.
int tolerantXErrorHandler (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void prepareX11ForHosting()
{
    XInitThreads();
    XSetErrorHandler (tolerantXErrorHandler);
}
