/*
 * Captures a window's pixels from the X server over a connection of its own and converts each
 * pixel to opaque ARGB. The result is left empty if no display opens or the image cannot be read.
 */
#include "EditorScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// Counts trailing zero bits; a zero mask gives 0.
int lowestSetBit (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1ul) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a channel from its mask width to 0–255 with rounding: mask 0xf800 shifts by 11 with
// maximum 31, so 31 maps to 255 and 16 to (4080 + 15) / 31 = 132.
std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const auto value = (pixel & mask) >> lowestSetBit (mask);
    const auto maximum = mask >> lowestSetBit (mask);
    return static_cast<std::uint32_t> ((value * 255ul + maximum / 2) / maximum);
}
} // namespace

CapturedPixels captureWindowPixels (std::uintptr_t windowId, int width, int height)
{
    CapturedPixels result;
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return result;

    // A separate connection: the server already holds everything the plug-in has drawn and flushed.
    XSync (display, False);
    auto* image = XGetImage (display, static_cast<Window> (windowId), 0, 0, static_cast<unsigned int> (width),
                             static_cast<unsigned int> (height), AllPlanes, ZPixmap);
    if (image != nullptr)
    {
        result.width = width;
        result.height = height;
        result.argb.reserve (static_cast<size_t> (width) * static_cast<size_t> (height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto pixel = XGetPixel (image, x, y);
                result.argb.push_back (0xff000000u | (channel (pixel, image->red_mask) << 16) |
                                       (channel (pixel, image->green_mask) << 8) | channel (pixel, image->blue_mask));
            }
        // Frees the image and its data; the display is closed after this in both paths.
        XDestroyImage (image);
    }

    XCloseDisplay (display);
    return result;
}
