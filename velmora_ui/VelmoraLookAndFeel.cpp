// Colour table: JUCE's default dark scheme with the palette over the IDs the editor's widgets use.
#include "VelmoraLookAndFeel.h"

namespace velmora_ui
{
VelmoraLookAndFeel::VelmoraLookAndFeel()
{
    // Transparent, so slider values and labels draw straight over the editor's background with no
    // box or outline.
    const auto clear = juce::Colours::transparentBlack;

    setColour (juce::Slider::textBoxTextColourId, Palette::textPrimary);
    setColour (juce::Slider::textBoxOutlineColourId, clear);
    setColour (juce::Slider::textBoxBackgroundColourId, clear);
    // A translucent accent marks the selected text while a slider value is being edited.
    setColour (juce::Slider::textBoxHighlightColourId, Palette::accent.withAlpha (0.3f));

    setColour (juce::Label::textColourId, Palette::textSecondary);
    setColour (juce::Label::backgroundColourId, clear);
    setColour (juce::Label::outlineColourId, clear);

    setColour (juce::ComboBox::backgroundColourId, Palette::surface);
    setColour (juce::ComboBox::textColourId, Palette::textPrimary);
    setColour (juce::ComboBox::outlineColourId, Palette::outline);
    setColour (juce::ComboBox::arrowColourId, Palette::textSecondary);

    setColour (juce::PopupMenu::backgroundColourId, Palette::surface);
    setColour (juce::PopupMenu::textColourId, Palette::textPrimary);
    // A highlighted menu item is an accent bar with dark text on it, for contrast.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accent.withAlpha (0.86f));
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::backgroundBottom);

    setColour (juce::ToggleButton::textColourId, Palette::textSecondary);

    // Text editors get the surface colour with light text, and an accent outline only while they
    // have focus.
    setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent.withAlpha (0.62f));
    setColour (juce::TextEditor::backgroundColourId, Palette::surface);
    setColour (juce::TextEditor::textColourId, Palette::textPrimary);
}
} // namespace velmora_ui
