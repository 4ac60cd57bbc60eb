/*
 * Checks that every editor control and its processor parameter stay bound in both directions. From
 * parameter to control, the sixteen values in changedValues are set in one of three ways: on the
 * message thread, on a second thread followed by a message pump, or before any editor exists.
 * Every control is then read back through expectControlsShow. From control to parameter, the tests
 * feed real slider mouse events, combo-box selections and toggle flips. Each then checks the plain
 * parameter value and that the recording host saw exactly one gesture for that parameter.
 */
#include "EditorTestSupport.h"

#include <thread>

using editortest::Access;
using editortest::EditorOnProcessor;
using editortest::expectOneGesture;
using editortest::RecordedEditor;

namespace
{
// Builds a left-button event from the main mouse source with the given position and mouse-down
// position. Event time and down time are the same instant and the click count is 1, so only the
// dragged flag separates a drag from a press.
juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                          bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, downPosition, now, 1, dragged);
}

// Drags from the dial's centre by (dx, dy) pixels.
void dragDial (juce::Slider& dial, float dx, float dy)
{
    const auto start = dial.getLocalBounds().getCentre().toFloat();
    const auto end = start + juce::Point<float> (dx, dy);
    // A press, a drag to the midpoint, a drag to the end and a release: the final value comes
    // through two successive drag events measured from the same down position.
    dial.mouseDown (mouseAt (dial, start, start, false));
    dial.mouseDrag (mouseAt (dial, start + (end - start) * 0.5f, start, true));
    dial.mouseDrag (mouseAt (dial, end, start, true));
    dial.mouseUp (mouseAt (dial, end, start, true));
}

// One parameter id with its plain, unnormalised value; choices are written as their index and
// toggles as 0 or 1.
struct PlainSetting
{
    const char* id;
    float value;
};

// Non-default values for all sixteen parameters.
const PlainSetting changedValues[] = {
    { "cutoff", 5000.0f }, { "resonance", 0.65f },   { "drive", 18.0f },
    { "character", 0.4f }, { "mode", 4.0f },         { "model", static_cast<float> (FilterModel::phaser) },
    { "quality", 2.0f },   { "oversampling", 3.0f }, { "comp", 0.0f },
    { "adaa", 1.0f },      { "rate", 2.5f },         { "depth", 0.25f },
    { "bdown", 1.0f },     { "shift", -750.0f },     { "output", -6.0f },
    { "mix", 42.5f },
};

void expectControlsShow (EditorOnProcessor& f, const std::string& when)
{
    // Each id is sorted by the list that holds it. The first 9 knobIds are dials, the first 4
    // choiceIds are combo boxes, and anything else is read as a toggle. A dial gets a relative
    // tolerance, so cutoff at 5000 may be off by 5.001. A box must show item ID index + 1, so mode
    // 4 shows ID 5. A toggle must be on exactly when the value exceeds 0.5.
    for (const auto& s : changedValues)
    {
        const juce::String id (s.id);
        if (juce::StringArray (editortest::knobIds, 9).contains (id))
            EXPECT_NEAR (Access::dial (*f.editor, id).getValue(), s.value, 1e-3 * (1.0 + std::abs (s.value)))
                << s.id << " " << when;
        else if (juce::StringArray (editortest::choiceIds, 4).contains (id))
            EXPECT_EQ (Access::comboBox (*f.editor, id).getSelectedId(), static_cast<int> (s.value) + 1)
                << s.id << " " << when;
        else
            EXPECT_EQ (Access::toggle (*f.editor, id).getToggleState(), s.value > 0.5f) << s.id << " " << when;
    }
}
} // namespace

TEST (EditorBindings, ParameterChangesMoveEveryControl)
{
    EditorOnProcessor f;
    for (const auto& s : changedValues)
        testutil::setPlain (f.processor, s.id, s.value);
    expectControlsShow (f, "set on the message thread");
}

TEST (EditorBindings, ParameterChangesFromAnotherThreadArriveAfterThePump)
{
    EditorOnProcessor f;
    std::thread automation (
        [&f]
        {
            for (const auto& s : changedValues)
                testutil::setPlain (f.processor, s.id, s.value);
        });
    // join makes all sixteen writes finish before anything is inspected, so the check below sees
    // them all done but no message yet handled.
    automation.join();

    // Still the defaults until the message thread delivers the attachments' updates.
    EXPECT_NEAR (Access::dial (*f.editor, "cutoff").getValue(), 1000.0, 0.01);
    // Delivers the queued attachment updates on the message thread; only after this must every
    // control show its new value.
    testutil::pumpMessages();
    expectControlsShow (f, "set on another thread");
}

TEST (EditorBindings, ANewEditorStartsFromTheCurrentValues)
{
    EditorOnProcessor f;
    // With the editor deleted first, the values change while no editor is listening, so the new
    // editor can show them only by reading the parameters when it is built.
    f.editor.reset();
    for (const auto& s : changedValues)
        testutil::setPlain (f.processor, s.id, s.value);
    f.editor = std::make_unique<ZylEditor> (f.processor);
    expectControlsShow (f, "in a new editor");
}

TEST (EditorBindings, DraggingAKnobSetsItsParameterInOneHostGesture)
{
    struct Case
    {
        const char* id;
        float dx, dy;
        float expected; // plain value after the drag
        float tolerance;
    };
    // 240 pixels of rightward plus upward movement sweep the whole range; the ends stop.
    const Case cases[] = {
        { "resonance", 60.0f, -60.0f, 0.7f, 1e-4f },  // 0.2 + 120 / 240
        { "resonance", -100.0f, 200.0f, 0.0f, 0.0f }, // stops at the bottom
        { "cutoff", 120.0f, 0.0f, 20000.0f, 0.01f },  // from normalised 0.5 to the top
        { "cutoff", 0.0f, 60.0f, 68.07f, 0.05f },     // to normalised 0.25
        { "output", 240.0f, -240.0f, 24.0f, 0.0f },   // far beyond the end: no wrap
        { "mix", -24.0f, 0.0f, 90.0f, 1e-3f },        // 10 % of the range, on the 0.1 grid
        { "shift", 0.0f, -60.0f, 1000.0f, 1e-2f },    // 0.5 + 0.25 of -2000 .. 2000
    };
    for (const auto& c : cases)
    {
        // A fresh RecordedEditor per case means the parameter starts at its default and the host
        // record holds only this drag's gesture.
        RecordedEditor f;
        auto& dial = Access::dial (*f.editor, c.id);
        dragDial (dial, c.dx, c.dy);

        const auto what = std::string (c.id) + " dragged " + std::to_string (c.dx) + ", " + std::to_string (c.dy);
        // Cases with tolerance 0 demand the exact end of the range, which shows the drag stops at
        // the end instead of wrapping.
        EXPECT_NEAR (testutil::plain (f.processor, c.id), c.expected, c.tolerance) << what;
        expectOneGesture (f.host, f.indexOf (c.id), what);
    }
}

TEST (EditorBindings, ChoiceBoxesAndTogglesSetTheirParametersInOneHostGesture)
{
    {
        // A fresh RecordedEditor per block keeps the single recorded gesture tied to this box
        // alone.
        RecordedEditor f;
        // Item IDs follow the choice index from 1.
        Access::comboBox (*f.editor, "model")
            .setSelectedId (static_cast<int> (FilterModel::phaser) + 1, juce::sendNotificationSync);
        // sendNotificationSync runs the box's change handling before this check, so no message
        // pump is needed.
        EXPECT_EQ (testutil::plain (f.processor, "model"), static_cast<float> (FilterModel::phaser));
        expectOneGesture (f.host, f.indexOf ("model"), "model box");
    }
    {
        RecordedEditor f;
        // ID 4 is the fourth item, choice index 3.
        Access::comboBox (*f.editor, "oversampling").setSelectedId (4, juce::sendNotificationSync);
        EXPECT_EQ (testutil::plain (f.processor, "oversampling"), 3.0f);
        expectOneGesture (f.host, f.indexOf ("oversampling"), "oversampling box");
    }
    for (const auto* id : editortest::toggleIds)
    {
        RecordedEditor f;
        auto& toggle = Access::toggle (*f.editor, id);
        const auto wasOn = toggle.getToggleState();
        // Flipping whatever state the toggle starts in works whether it defaults on or off; the
        // parameter must end at 0 if it was on and at 1 if it was off.
        toggle.setToggleState (!wasOn, juce::sendNotificationSync);
        EXPECT_EQ (testutil::plain (f.processor, id), wasOn ? 0.0f : 1.0f) << id;
        expectOneGesture (f.host, f.indexOf (id), id);
    }
}
