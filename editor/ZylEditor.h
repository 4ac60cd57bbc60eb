#pragma once

#include <JuceHeader.h>

#include "VelmoraLookAndFeel.h"
#include "ZylAudioProcessor.h"

#include <array>
#include <memory>

// The plug-in's window: sixteen controls bound to the parameters, laid out in an 840 x 620 design
// space that scales uniformly with the window, showing only what the selected model reads.
class ZylEditor : public juce::AudioProcessorEditor,
                  public juce::AudioProcessorValueTreeState::Listener,
                  public juce::AsyncUpdater
{
public:
    explicit ZylEditor (ZylAudioProcessor& p);
    ~ZylEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Listens to "model" alone; may run on any thread, so it only schedules the update.
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void handleAsyncUpdate() override;

    // Design space in units; the window shows it at one uniform scale, centred.
    static constexpr int designWidth = 840;
    static constexpr int designHeight = 620;

private:
    struct ChoiceControl
    {
        juce::Label caption;
        juce::ComboBox comboBox;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachment;

        // Caption and box always go together.
        void setVisible (bool shouldBeVisible);
    };

    struct SliderControl
    {
        juce::Label caption;
        juce::Slider dial{ juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow };
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> dialAttachment;
        bool hero = false;
        bool compact = false;
    };

    struct ToggleControl
    {
        juce::ToggleButton toggle;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> toggleAttachment;
    };

    // Uniform scale and centring offsets (pixels) from design units to the current window size.
    struct DesignMapping
    {
        float scale;
        float offsetX;
        float offsetY;
    };

    void setupChoice (ChoiceControl& control, const juce::String& parameterId, const juce::String& captionText);
    void setupSlider (SliderControl& control, const juce::String& parameterId, const juce::String& captionText);
    void setupToggle (ToggleControl& control, const juce::String& parameterId, const juce::String& buttonText);

    static void setTextFromValue (juce::Slider& slider, std::function<juce::String (double)> textFromValue);
    static void readTypedTextSafely (juce::Slider& slider, bool acceptKilohertz);
    static void showDefaultForNonFiniteValues (juce::Slider& slider, const juce::RangedAudioParameter& parameter);

    DesignMapping designMapping() const noexcept;
    juce::Rectangle<int> scaledBounds (float x, float y, float width, float height) const;
    void layoutSliderGroup (SliderControl& control, juce::Rectangle<int> cell);
    void layoutBottomRow();

    // The bottom row, left to right: the choices, then the toggles.
    std::array<ChoiceControl*, 3> bottomRowChoices() noexcept;
    std::array<ToggleControl*, 3> bottomRowToggles() noexcept;
    bool bottomRowIsEmpty() noexcept;

    int selectedModel() const noexcept;
    void updateModelControls();

    ZylAudioProcessor& processorRef;
    velmora_ui::VelmoraLookAndFeel lookAndFeel;

    ChoiceControl modelChoice;
    ChoiceControl modeChoice;
    ChoiceControl qualityChoice;
    ChoiceControl oversamplingChoice;

    SliderControl cutoffKnob;
    SliderControl shiftKnob;
    SliderControl resonanceKnob;
    SliderControl driveKnob;
    SliderControl characterKnob;
    SliderControl rateKnob;
    SliderControl depthKnob;
    SliderControl outputKnob;
    SliderControl mixKnob;

    ToggleControl compToggle;
    ToggleControl adaaToggle;
    ToggleControl bdownToggle;

    // Tests inspect the controls through this.
    friend class ZylEditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZylEditor)
};
