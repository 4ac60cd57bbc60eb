/*
 * Shared fixtures and helpers for the editor tests. EditorOnProcessor builds a processor and opens
 * an editor on it; RecordedEditor adds a HostRecorder listener so a test can see the begin, value
 * and end calls a host would receive, and expectOneGesture checks them. The Access class and the
 * value-box helpers reach the editor's dials, labels, combo boxes and toggles by parameter ID.
 * selectModel and typeIntoValueBox change state and then run the posted messages, so the editor
 * has reacted before the test looks.
 */
#pragma once

#include <JuceHeader.h>

#include "MessagePump.h"
#include "ProcessorTestUtils.h"
#include "ZylEditor.h"
#include "framework/FilterTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Reaches the editor's controls by parameter ID.
class ZylEditorTestAccess
{
public:
    // Each lookup compares the ID with a fixed list and throws std::invalid_argument for an
    // unknown one, which GoogleTest reports as a failed test instead of handing back a wrong
    // control.
    static juce::Slider& dial (ZylEditor& editor, const juce::String& id) { return knob (editor, id).dial; }
    static juce::Label& knobCaption (ZylEditor& editor, const juce::String& id) { return knob (editor, id).caption; }
    static juce::ComboBox& comboBox (ZylEditor& editor, const juce::String& id) { return choice (editor, id).comboBox; }
    static juce::Label& choiceCaption (ZylEditor& editor, const juce::String& id)
    {
        return choice (editor, id).caption;
    }

    static juce::ToggleButton& toggle (ZylEditor& editor, const juce::String& id)
    {
        if (id == "comp")
            return editor.compToggle.toggle;
        if (id == "adaa")
            return editor.adaaToggle.toggle;
        if (id == "bdown")
            return editor.bdownToggle.toggle;
        throw std::invalid_argument ("no toggle " + id.toStdString());
    }

private:
    static ZylEditor::SliderControl& knob (ZylEditor& editor, const juce::String& id)
    {
        const std::pair<const char*, ZylEditor::SliderControl*> knobs[] = {
            { "cutoff", &editor.cutoffKnob },
            { "shift", &editor.shiftKnob },
            { "resonance", &editor.resonanceKnob },
            { "drive", &editor.driveKnob },
            { "character", &editor.characterKnob },
            { "rate", &editor.rateKnob },
            { "depth", &editor.depthKnob },
            { "output", &editor.outputKnob },
            { "mix", &editor.mixKnob },
        };
        for (const auto& [knobId, control] : knobs)
            if (id == knobId)
                return *control;
        throw std::invalid_argument ("no knob " + id.toStdString());
    }

    static ZylEditor::ChoiceControl& choice (ZylEditor& editor, const juce::String& id)
    {
        if (id == "model")
            return editor.modelChoice;
        if (id == "mode")
            return editor.modeChoice;
        if (id == "quality")
            return editor.qualityChoice;
        if (id == "oversampling")
            return editor.oversamplingChoice;
        throw std::invalid_argument ("no choice " + id.toStdString());
    }
};

namespace editortest
{
using Access = ZylEditorTestAccess;

const char* const knobIds[] = {
    "cutoff", "shift", "resonance", "drive", "character", "rate", "depth", "output", "mix"
};
const char* const choiceIds[] = { "model", "mode", "quality", "oversampling" };
const char* const toggleIds[] = { "comp", "adaa", "bdown" };

// A processor with an editor on it, as a host opens it.
struct EditorOnProcessor
{
    // Declared before the editor so it is constructed first and outlives it; the destructor still
    // releases the editor explicitly before the processor goes.
    ZylAudioProcessor processor;
    std::unique_ptr<ZylEditor> editor{ std::make_unique<ZylEditor> (processor) };

    ~EditorOnProcessor() { editor.reset(); }
};

inline void setChoice (ZylAudioProcessor& processor, const juce::String& id, int index)
{
    // The index is passed as the parameter's plain value, so index 3 becomes 3.0f; the same
    // conversion serves every choice, including model.
    testutil::setPlain (processor, id, static_cast<float> (index));
}

// What a host sees of parameter edits: gesture begin, value changes, gesture end.
struct HostRecorder : juce::AudioProcessorListener
{
    struct Event
    {
        char kind; // 'b' begin, 'v' value, 'e' end
        int index;
        float value;
    };
    std::vector<Event> events;

    // JUCE passes the normalised value here; begin and end carry no value, so 0 is stored for
    // them.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ({ 'v', index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'b', index, 0.0f });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'e', index, 0.0f });
    }
};

struct RecordedEditor : EditorOnProcessor
{
    HostRecorder host;
    // Only changes after construction are recorded, so a test sets its starting value and then
    // clears events; the destructor removes the listener before the base class destroys the editor
    // and processor.
    RecordedEditor() { processor.addListener (&host); }
    ~RecordedEditor() { processor.removeListener (&host); }

    int indexOf (const juce::String& id) { return testutil::parameter (processor, id).getParameterIndex(); }
};

// One complete gesture on one parameter: begin, at least one value, end, and nothing else.
inline void expectOneGesture (const HostRecorder& host, int index, const std::string& what)
{
    // With fewer than three events the function returns at once, before front() and back() could
    // be read from an empty list.
    ASSERT_GE (host.events.size(), 3u) << what;
    EXPECT_EQ (host.events.front().kind, 'b') << what;
    EXPECT_EQ (host.events.back().kind, 'e') << what;
    for (const auto& event : host.events)
        EXPECT_EQ (event.index, index) << what;
    for (size_t i = 1; i + 1 < host.events.size(); ++i)
        EXPECT_EQ (host.events[i].kind, 'v') << what << " event " << i;
}

inline void setModel (ZylAudioProcessor& processor, FilterModel model)
{
    setChoice (processor, "model", static_cast<int> (model));
}

// Selects a model and lets the editor's pending update run.
inline void selectModel (EditorOnProcessor& fixture, int model)
{
    setChoice (fixture.processor, "model", model);
    // Runs the posted messages so the editor's pending update, which isUpdatePending reports, has
    // run by the time the caller paints or reads controls.
    testutil::pumpMessages();
}

inline void selectModel (EditorOnProcessor& fixture, FilterModel model)
{
    selectModel (fixture, static_cast<int> (model));
}

// The text that a dial's value box shows.
inline juce::String valueBoxText (juce::Slider& dial)
{
    // The first Label child is taken as the value box; a dial without one throws.
    for (auto* child : dial.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText();
    throw std::runtime_error ("dial without a value box");
}

inline juce::Label& valueBox (juce::Slider& dial)
{
    for (auto* child : dial.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;
    throw std::runtime_error ("dial without a value box");
}

// Types the text into a dial's value box as a user does: opens the box's editor, replaces its
// text and presses Return, whose handling JUCE posts as a message; runs the messages that follow.
// Returns how many messages ran.
inline int typeIntoValueBox (juce::Slider& dial, const juce::String& text, int messageLimit = 1000)
{
    auto& box = valueBox (dial);
    box.showEditor();
    auto* editor = box.getCurrentTextEditor();
    if (editor == nullptr)
        throw std::runtime_error ("the value box opens no editor");
    editor->setText (text);
    // Return goes straight to the text editor; the value is applied only when the messages this
    // posts are run by the pump, whose count the caller compares with its limit.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    return testutil::pumpMessages (messageLimit);
}

inline juce::File artefactDirectory()
{
    // VELMORA_TEST_ARTEFACTS comes from the build; the result of createDirectory is ignored here,
    // so callers that need the folder check it themselves.
    const juce::File directory (VELMORA_TEST_ARTEFACTS);
    directory.createDirectory();
    return directory;
}

inline void writePng (const juce::Image& image, const juce::File& file)
{
    // JUCE's FileOutputStream appends to an existing file, so the old image is deleted first to
    // avoid a PNG with stale bytes after it.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.writeImageToStream (image, stream)) << file.getFullPathName();
}
} // namespace editortest
