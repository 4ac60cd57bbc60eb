#include "EditorTestSupport.h"
#include "ExpectedModelControls.h"

#include <algorithm>
#include <thread>

using editortest::Access;
using editortest::EditorOnProcessor;

namespace
{
bool listed (const std::vector<const char*>& ids, const juce::String& id)
{
    return std::any_of (ids.begin(), ids.end(), [&id] (const char* listedId) { return id == listedId; });
}

// Every model-dependent control's visibility, both captions, and the rule that a knob's caption
// shows only with its knob.
void expectModelShown (ZylEditor& editor, int model, const std::string& how)
{
    const auto& row = editortest::expectedModelControls()[static_cast<size_t> (model)];
    const auto where = std::string (row.name) + " (" + std::to_string (model) + ") " + how;

    for (const auto* id : editortest::knobIds)
    {
        const juce::String knob (id);
        const bool always = knob == "resonance" || knob == "output" || knob == "mix";
        const bool expected = always || knob == row.heroKnob || listed (row.compactColumn, knob);
        EXPECT_EQ (Access::dial (editor, id).isVisible(), expected) << id << " dial, " << where;
        EXPECT_EQ (Access::knobCaption (editor, id).isVisible(), expected) << id << " caption, " << where;
    }
    EXPECT_TRUE (Access::comboBox (editor, "model").isVisible()) << where;
    EXPECT_TRUE (Access::choiceCaption (editor, "model").isVisible()) << where;
    for (const auto* id : { "mode", "quality", "oversampling" })
    {
        const bool expected = listed (row.bottomChoices, id);
        EXPECT_EQ (Access::comboBox (editor, id).isVisible(), expected) << id << " box, " << where;
        EXPECT_EQ (Access::choiceCaption (editor, id).isVisible(), expected) << id << " caption, " << where;
    }
    for (const auto* id : editortest::toggleIds)
        EXPECT_EQ (Access::toggle (editor, id).isVisible(), listed (row.bottomToggles, id)) << id << ", " << where;

    EXPECT_EQ (Access::knobCaption (editor, "resonance").getText(), juce::String (row.resonanceCaption)) << where;
    EXPECT_EQ (Access::knobCaption (editor, "cutoff").getText(), juce::String (row.cutoffCaption)) << where;
    EXPECT_EQ (Access::knobCaption (editor, "shift").getText(), juce::String ("SHIFT")) << where;
}
} // namespace

TEST (EditorModelControls, ANewEditorShowsTheCurrentModel)
{
    for (const int model : { 3, 12, 7, 1 })
    {
        EditorOnProcessor f;
        f.editor.reset();
        editortest::setChoice (f.processor, "model", model);
        f.editor = std::make_unique<ZylEditor> (f.processor);
        expectModelShown (*f.editor, model, "straight after construction");
    }
}

TEST (EditorModelControls, EveryModelFromTheMessageThread)
{
    EditorOnProcessor f;
    // Visit every model from every other position: up, down and back through 12 (the shift knob).
    for (const int model : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 12, 0, 12, 5, 16, 9 })
    {
        editortest::setChoice (f.processor, "model", model);
        testutil::pumpMessages();
        expectModelShown (*f.editor, model, "set on the message thread");
    }
}

TEST (EditorModelControls, TheModelBoxChangesTheControls)
{
    EditorOnProcessor f;
    Access::comboBox (*f.editor, "model").setSelectedId (13, juce::sendNotificationSync);
    testutil::pumpMessages();
    expectModelShown (*f.editor, 12, "chosen in the model box");
}

TEST (EditorModelControls, EveryModelFromAnotherThreadUpdatesOnlyOnTheMessageThread)
{
    EditorOnProcessor f;
    int previous = 3;
    for (int model = 0; model < 18; ++model)
    {
        std::thread automation ([&f, model] { editortest::setChoice (f.processor, "model", model); });
        automation.join();

        // Nothing has touched the components yet: they still show the previous model.
        expectModelShown (*f.editor, previous, "before the message thread ran");
        testutil::pumpMessages();
        expectModelShown (*f.editor, model, "set from another thread, after the pump");
        previous = model;
    }
}

TEST (EditorModelControls, QuickChangesMergeIntoOneUpdateWithTheLatestModel)
{
    EditorOnProcessor f;
    editortest::selectModel (f, 7);
    std::thread automation (
        [&f]
        {
            editortest::setChoice (f.processor, "model", 8);
            editortest::setChoice (f.processor, "model", 9);
        });
    automation.join();
    expectModelShown (*f.editor, 7, "before the pump");

    // A single delivery of the editor's pending update brings model 9 at once.
    f.editor->handleUpdateNowIfNeeded();
    expectModelShown (*f.editor, 9, "after one update");
    EXPECT_FALSE (f.editor->isUpdatePending());
    testutil::pumpMessages();
    expectModelShown (*f.editor, 9, "after the pump");
}
