// Fonts of menus, combo boxes and value boxes, and the labels that show them.
#include "SizeClass.h"
#include "VelmoraLookAndFeel.h"

namespace velmora_ui
{
namespace
{
// A combo box 40 high is the reference size.
float comboBoxScale (const juce::ComboBox& box) noexcept
{
    return limitScale (static_cast<float> (box.getHeight()) / 40.0f, 0.65f, 1.75f);
}
} // namespace

juce::Font VelmoraLookAndFeel::getPopupMenuFont()
{
    return makeFont (13.0f, juce::Font::plain, 0.0f);
}

juce::Font VelmoraLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const auto k = comboBoxScale (box);
    const auto heroChoice = static_cast<bool> (box.getProperties().getWithDefault ("heroChoice", false));
    return makeFont ((heroChoice ? 12.5f : 12.0f) * k, juce::Font::bold, 0.025f);
}

void VelmoraLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The side pads keep the text clear of the chevron and centred between equal margins.
    const auto pad = juce::roundToInt (32.0f * comboBoxScale (box));
    label.setBounds (pad, 0, box.getWidth() - 2 * pad, box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
}

void VelmoraLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) == nullptr || label.isBeingEdited())
    {
        juce::LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    // Combo-box text: always one centred line, squeezed rather than cut or wrapped.
    const auto colour =
        label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.42f);
    drawFittedLine (g, label.getText(), getLabelFont (label), colour, label.getLocalBounds().toFloat(), true);
}

juce::Font VelmoraLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent());

    if (slider == nullptr)
        return label.getFont();

    // A value box follows its slider's size, whatever font was set on it.
    const auto w = static_cast<float> (slider->getWidth());
    const auto h = static_cast<float> (slider->getHeight());

    const auto sizeClass = sizeClassOf (*slider);
    const auto k = cellScale (sizeClass, w, h);

    switch (sizeClass)
    {
        case SizeClass::compact:
            return makeFont (13.0f * k, juce::Font::plain, 0.0f);
        case SizeClass::hero:
            return makeFont (18.0f * k, juce::Font::plain, 0.0f);
        case SizeClass::standard:
            break;
    }

    return makeFont (14.0f * k, juce::Font::plain, 0.0f);
}

juce::Label* VelmoraLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V2::createSliderTextBox (slider);
    const auto sizeClass = sizeClassOf (slider);

    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, Palette::textPrimary);
    label->setColour (juce::Label::backgroundWhenEditingColourId, Palette::surface);
    label->setColour (juce::Label::outlineWhenEditingColourId, Palette::accent.withAlpha (0.68f));
    label->setColour (juce::Label::textWhenEditingColourId, Palette::textPrimary);

    // The drawn text takes the scaled font from getLabelFont; this one is only the label's own.
    const auto height = sizeClass == SizeClass::compact ? 13.0f : (sizeClass == SizeClass::hero ? 18.0f : 14.0f);
    label->setFont (makeFont (height, juce::Font::plain, 0.0f));
    label->setJustificationType (juce::Justification::centred);
    return label;
}
} // namespace velmora_ui
