// Corner resizer: three short diagonal strokes, the heaviest nearest the corner.
#include "VelmoraLookAndFeel.h"

namespace velmora_ui
{
void VelmoraLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // Dragging is checked first, so dragging without the mouse over still gets the strongest
    // accent.
    if (isMouseDragging)
        g.setColour (Palette::accent.withAlpha (0.88f));
    else if (isMouseOver)
        g.setColour (Palette::accent.withAlpha (0.62f));
    else
        g.setColour (Palette::textDim.withAlpha (0.3f));

    // The strokes end 4.5 from the right and bottom edges: (13.5, 13.5) for an 18 x 18 resizer.
    const auto ex = static_cast<float> (w) - 4.5f;
    const auto ey = static_cast<float> (h) - 4.5f;

    for (int i = 0; i < 3; ++i)
    {
        // Each stroke steps 4 further from the corner; at 18 x 18 they lie on x + y = 24, 16 and
        // 8, each spanning 3 in x and y.
        const auto o = 4.0f * static_cast<float> (i);
        g.drawLine (ex - o - 3.0f, ey - o, ex - o, ey - o - 3.0f, i == 0 ? 1.3f : 1.0f);
    }
}
} // namespace velmora_ui
