#include "ZylEditor.h"

#include "ParameterIds.h"
#include "ValueText.h"

ZylEditor::ZylEditor (ZylAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processorRef (p)
{
    namespace id = parameterIds;

    setComponentID ("velmora-analog-filter-editor");
    setName (JucePlugin_Name);
    setOpaque (true);

    // Children stack in the order they are added: model box at the bottom, toggles on top.
    setupChoice (modelChoice, id::model, "ENGINE MODEL");

    setupSlider (cutoffKnob, id::cutoff, "CUTOFF");
    setupSlider (shiftKnob, id::shift, "SHIFT");
    setupSlider (resonanceKnob, id::resonance, "RESONANCE");
    setupSlider (driveKnob, id::drive, "DRIVE");
    setupSlider (characterKnob, id::character, "CHARACTER");
    setupSlider (rateKnob, id::rate, "RATE");
    setupSlider (depthKnob, id::depth, "DEPTH");
    setupSlider (outputKnob, id::output, "OUTPUT");
    setupSlider (mixKnob, id::mix, "MIX");

    setupChoice (modeChoice, id::mode, "MODE");
    setupChoice (qualityChoice, id::quality, "SOLVER");
    setupChoice (oversamplingChoice, id::oversampling, "OVERSAMPLING");

    setupToggle (compToggle, id::comp, "Bass Compensation");
    setupToggle (adaaToggle, id::adaa, "ADAA");
    setupToggle (bdownToggle, id::bdown, "Sweep Down");

    // The look-and-feel reads the size properties when it rebuilds each value box, so they are
    // all set by now.
    setLookAndFeel (&lookAndFeel);

    // The attachments installed the parameters' own texts; these replace them.
    setTextFromValue (cutoffKnob.dial, value_text::cutoffTextFromValue);
    setTextFromValue (shiftKnob.dial, value_text::shiftTextFromValue);
    setTextFromValue (driveKnob.dial, value_text::driveTextFromValue);
    setTextFromValue (outputKnob.dial, value_text::outputTextFromValue);
    setTextFromValue (rateKnob.dial, value_text::rateTextFromValue);
    setTextFromValue (resonanceKnob.dial, value_text::resonanceTextFromValue);
    setTextFromValue (characterKnob.dial, value_text::characterTextFromValue);
    setTextFromValue (depthKnob.dial, value_text::depthTextFromValue);
    setTextFromValue (mixKnob.dial, value_text::mixTextFromValue);

    // Whatever is typed, no knob takes a value that is not a number; the two frequency knobs show
    // kHz texts and read them back as shown.
    for (auto* knob : { &cutoffKnob, &shiftKnob, &resonanceKnob, &driveKnob, &characterKnob, &rateKnob, &depthKnob,
                        &outputKnob, &mixKnob })
        readTypedTextSafely (knob->dial, knob == &cutoffKnob || knob == &shiftKnob);

    setResizable (true, true);
    setResizeLimits (672, 496, 1260, 930); // 0.8 and 1.5 times the design size

    if (auto* boundsConstrainer = getConstrainer())
        boundsConstrainer->setFixedAspectRatio (static_cast<double> (designWidth) / static_cast<double> (designHeight));

    setSize (designWidth, designHeight);

    processorRef.apvts.addParameterListener (id::model, this);
    updateModelControls();
}

ZylEditor::~ZylEditor()
{
    processorRef.apvts.removeParameterListener (parameterIds::model, this);
    setLookAndFeel (nullptr);
}

void ZylEditor::ChoiceControl::setVisible (bool shouldBeVisible)
{
    caption.setVisible (shouldBeVisible);
    comboBox.setVisible (shouldBeVisible);
}

void ZylEditor::setupChoice (ChoiceControl& control, const juce::String& parameterId, const juce::String& captionText)
{
    control.comboBox.getProperties().set ("heroChoice", parameterId == parameterIds::model);

    control.caption.setText (captionText, juce::dontSendNotification);
    control.caption.setJustificationType (juce::Justification::centred);
    control.caption.setFont (velmora_ui::makeFont (9.5f, juce::Font::bold, 0.105f));
    control.caption.setColour (juce::Label::textColourId, velmora_ui::Palette::textDim);
    control.caption.setInterceptsMouseClicks (false, false);

    // Item ID = choice index + 1; the attachment binds by item order.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processorRef.apvts.getParameter (parameterId)))
        control.comboBox.addItemList (choice->choices, 1);

    // A choice's caption lies below its box.
    addAndMakeVisible (control.caption);
    addAndMakeVisible (control.comboBox);

    control.comboAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        processorRef.apvts, parameterId, control.comboBox);
}

void ZylEditor::setupSlider (SliderControl& control, const juce::String& parameterId, const juce::String& captionText)
{
    control.hero = parameterId == parameterIds::cutoff || parameterId == parameterIds::shift;
    control.compact = !control.hero;

    auto& dial = control.dial;
    dial.getProperties().set ("hero", control.hero);
    dial.getProperties().set ("compact", control.compact);

    // 270 degrees from lower left over the top to lower right, without wrapping.
    dial.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    dial.setTextBoxStyle (juce::Slider::TextBoxBelow, false, control.hero ? 176 : 76, 24);
    dial.setMouseDragSensitivity (240);
    dial.setSliderSnapsToMousePosition (false);
    dial.setScrollWheelEnabled (true);
    addAndMakeVisible (dial);

    // The caption lies over its dial but lets every click through to it.
    auto& caption = control.caption;
    caption.setText (captionText, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setFont (velmora_ui::makeFont (control.hero ? 11.0f : 9.5f, juce::Font::bold, 0.075f));
    caption.setColour (juce::Label::textColourId, velmora_ui::Palette::textSecondary);
    caption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (caption);

    control.dialAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processorRef.apvts, parameterId, dial);

    if (const auto* parameter = processorRef.apvts.getParameter (parameterId))
        showDefaultForNonFiniteValues (dial, *parameter);
}

void ZylEditor::setupToggle (ToggleControl& control, const juce::String& parameterId, const juce::String& buttonText)
{
    control.toggle.setButtonText (buttonText.toUpperCase());
    control.toggle.setClickingTogglesState (true);
    addAndMakeVisible (control.toggle);

    control.toggleAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        processorRef.apvts, parameterId, control.toggle);
}
