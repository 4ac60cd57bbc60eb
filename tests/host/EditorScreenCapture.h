#pragma once

#include <cstdint>
#include <vector>

// Reads a window's pixels back from the X server. A hosted plug-in editor draws into its own
// embedded X window, so only the server holds the picture that the user sees.
struct CapturedPixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // row by row, opaque
};

// The area (0, 0, width, height) of the window, children included; empty if it cannot be read.
CapturedPixels captureWindowPixels (std::uintptr_t windowId, int width, int height);
