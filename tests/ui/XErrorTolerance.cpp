// Inside a plug-in JUCE installs no X error handler, so Xlib's default one ends the process on the
// first harmless error, such as a window-manager atom that Xvfb never created. Xlib is reached through
// the library JUCE has already loaded, so the tests need not link it. Kept apart from JUCE's and
// GoogleTest's headers: Xlib's type names and macros clash with theirs.
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace uitest
{
bool tolerateXErrors();

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

bool tolerateXErrors()
{
    static const bool installed = []
    {
        using SetErrorHandler = XErrorHandler (*) (XErrorHandler);

        if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto* setHandler = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler")))
            {
                setHandler (ignoreXError);
                return true;
            }

        return false;
    }();

    return installed;
}
} // namespace uitest
