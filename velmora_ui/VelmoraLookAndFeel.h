#pragma once

#include <JuceHeader.h>

#include "Fonts.h"
#include "Palette.h"
#include "TextHelpers.h"

namespace velmora_ui
{
// The plug-in's look: recolours JUCE's widgets and draws knobs, combo boxes, toggle pills and the
// corner resizer. Sizes follow each widget's own size so the whole editor scales together.
class VelmoraLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Installs JUCE's default dark scheme, then the palette's colours over it.
    VelmoraLookAndFeel();
    ~VelmoraLookAndFeel() override = default;

    // Button
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    // PopupMenu
    juce::Font getPopupMenuFont() override;

    // ComboBox
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    // Label
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

    // Slider
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    // ResizableWindow
    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;
};
} // namespace velmora_ui
