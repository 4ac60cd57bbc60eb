// Which controls each model shows, and the captions that change with it.
#include "ModelPanels.h"
#include "ParameterIds.h"
#include "ZylEditor.h"

void ZylEditor::parameterChanged (const juce::String&, float)
{
    // Host automation calls this on the audio thread: only post, touch no component here.
    triggerAsyncUpdate();
}

void ZylEditor::handleAsyncUpdate()
{
    updateModelControls();
}

int ZylEditor::selectedModel() const noexcept
{
    // The choice's index is a whole number whatever float the parameter holds; no cast of the raw value.
    if (const auto* choice =
            dynamic_cast<const juce::AudioParameterChoice*> (processorRef.apvts.getParameter (parameterIds::model)))
        return choice->getIndex();

    return static_cast<int> (FilterModel::clean);
}

void ZylEditor::updateModelControls()
{
    using namespace model_panels;
    const auto& panel = panelForModel (selectedModel());
    const auto set = panel.controls;

    cutoffKnob.dial.setVisible (shows (set, cutoff));
    shiftKnob.dial.setVisible (shows (set, shift));
    driveKnob.dial.setVisible (shows (set, drive));
    characterKnob.dial.setVisible (shows (set, character));
    rateKnob.dial.setVisible (shows (set, rate));
    depthKnob.dial.setVisible (shows (set, depth));

    modeChoice.setVisible (shows (set, mode));
    qualityChoice.setVisible (shows (set, quality));
    oversamplingChoice.setVisible (shows (set, oversampling));

    compToggle.toggle.setVisible (shows (set, comp));
    adaaToggle.toggle.setVisible (shows (set, adaa));
    bdownToggle.toggle.setVisible (shows (set, bdown));

    resonanceKnob.caption.setText (panel.resonanceCaption, juce::dontSendNotification);
    cutoffKnob.caption.setText (panel.cutoffCaption, juce::dontSendNotification);

    for (auto* knob : { &cutoffKnob, &shiftKnob, &driveKnob, &characterKnob, &rateKnob, &depthKnob })
        knob->caption.setVisible (knob->dial.isVisible());

    resized();
    repaint();
}
