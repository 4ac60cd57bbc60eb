// Where a knob and its value box sit inside a slider. The divisors are the editor's design cells
// (hero 240 x 240, compact 144 x 64), so k equals the editor's scale in those cells.
#include "SizeClass.h"
#include "VelmoraLookAndFeel.h"

namespace velmora_ui
{
juce::Slider::SliderLayout VelmoraLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const auto w = slider.getWidth();
    const auto h = slider.getHeight();
    const auto wf = static_cast<float> (w);
    const auto hf = static_cast<float> (h);
    const auto sizeClass = sizeClassOf (slider);

    juce::Slider::SliderLayout layout;

    if (sizeClass == SizeClass::compact)
    {
        // Value at the left under the editor's caption, knob at the right.
        const auto k = cellScale (sizeClass, wf, hf);
        const auto knob = juce::roundToInt (52.0f * k);
        layout.sliderBounds = { w - juce::roundToInt (4.0f * k) - knob, (h - knob) / 2, knob, knob };
        layout.textBoxBounds = { juce::roundToInt (12.0f * k), juce::roundToInt (34.0f * k),
                                 juce::roundToInt (76.0f * k), juce::roundToInt (20.0f * k) };
        return layout;
    }

    // Knob at the top, value in a full-width strip at the bottom.
    const auto hero = sizeClass == SizeClass::hero;
    const auto k = cellScale (sizeClass, wf, hf);
    const auto knob = juce::roundToInt ((hero ? 192.0f : 80.0f) * k);
    const auto strip = juce::roundToInt (24.0f * k);
    layout.sliderBounds = { (w - knob) / 2, 0, knob, knob };
    layout.textBoxBounds = { juce::roundToInt (4.0f * k), h - strip, w - juce::roundToInt (8.0f * k), strip };
    return layout;
}
} // namespace velmora_ui
