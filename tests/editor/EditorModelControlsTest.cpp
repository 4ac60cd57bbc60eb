/*
 * Checks which controls the editor shows for each filter model, comparing against the expected
 * table through expectModelShown. A model can arrive in four ways: set before the editor is built,
 * set on the message thread, picked in the model box, or set from another thread. In the last case
 * the components must not change until the message thread delivers the editor's update. Quick
 * changes from another thread must merge into one pending update that shows only the latest model.
 */
#include "EditorTestSupport.h"
#include "ExpectedModelControls.h"

#include <algorithm>
#include <thread>
#include <vector>

using editortest::Access;
using editortest::EditorOnProcessor;

namespace
{
bool listed (const std::vector<const char*>& ids, const juce::String& id)
{
    // Compares each listed id to id by juce::String equality; an empty list gives false.
    return std::any_of (ids.begin(), ids.end(), [&id] (const char* listedId) { return id == listedId; });
}

// Every model-dependent control's visibility, both captions, and the rule that a knob's caption
// shows only with its knob.
void expectModelShown (ZylEditor& editor, FilterModel model, const std::string& how)
{
    const auto& row = editortest::expectedFor (model);
    const auto where = std::string (row.name) + " " + how;

    for (const auto* id : editortest::knobIds)
    {
        const juce::String knob (id);
        // Resonance, output and mix show for every model; any other knob shows only as the row's
        // hero knob or in its compact column.
        const bool always = knob == "resonance" || knob == "output" || knob == "mix";
        const bool expected = always || knob == row.heroKnob || listed (row.compactColumn, knob);
        EXPECT_EQ (Access::dial (editor, id).isVisible(), expected) << id << " dial, " << where;
        EXPECT_EQ (Access::knobCaption (editor, id).isVisible(), expected) << id << " caption, " << where;
    }
    EXPECT_TRUE (Access::comboBox (editor, "model").isVisible()) << where;
    EXPECT_TRUE (Access::choiceCaption (editor, "model").isVisible()) << where;
    // The model box is never hidden; the other three boxes and their captions follow
    // bottomChoices.
    for (const auto* id : { "mode", "quality", "oversampling" })
    {
        const bool expected = listed (row.bottomChoices, id);
        EXPECT_EQ (Access::comboBox (editor, id).isVisible(), expected) << id << " box, " << where;
        EXPECT_EQ (Access::choiceCaption (editor, id).isVisible(), expected) << id << " caption, " << where;
    }
    for (const auto* id : editortest::toggleIds)
        EXPECT_EQ (Access::toggle (editor, id).isVisible(), listed (row.bottomToggles, id)) << id << ", " << where;

    // The resonance and cutoff captions change with the model, while the shift caption stays
    // SHIFT.
    EXPECT_EQ (Access::knobCaption (editor, "resonance").getText(), juce::String (row.resonanceCaption)) << where;
    EXPECT_EQ (Access::knobCaption (editor, "cutoff").getText(), juce::String (row.cutoffCaption)) << where;
    EXPECT_EQ (Access::knobCaption (editor, "shift").getText(), juce::String ("SHIFT")) << where;
}
} // namespace

TEST (EditorModelControls, ANewEditorShowsTheCurrentModel)
{
    for (const auto model :
         { FilterModel::transistor, FilterModel::shifter, FilterModel::phaser, FilterModel::classic })
    {
        EditorOnProcessor f;
        // The editor is reset first so the model changes with no editor alive; the new one must
        // show it with no pump.
        f.editor.reset();
        editortest::setModel (f.processor, model);
        f.editor = std::make_unique<ZylEditor> (f.processor);
        expectModelShown (*f.editor, model, "straight after construction");
    }
}

TEST (EditorModelControls, EveryModelFromTheMessageThread)
{
    EditorOnProcessor f;
    // Every model in order, then jumps up, down and back through Shifter (the shift knob).
    std::vector<FilterModel> visits;
    for (const auto& row : editortest::expectedModelControls())
        visits.push_back (row.model);
    for (const auto model : { FilterModel::shifter, FilterModel::clean, FilterModel::shifter, FilterModel::sallenKey,
                              FilterModel::barberFlange, FilterModel::barberpole })
        visits.push_back (model);

    for (const auto model : visits)
    {
        editortest::setModel (f.processor, model);
        // The pump lets any update queued by the change run before the check.
        testutil::pumpMessages();
        expectModelShown (*f.editor, model, "set on the message thread");
    }
}

TEST (EditorModelControls, TheModelBoxChangesTheControls)
{
    EditorOnProcessor f;
    // Item IDs follow the choice index from 1.
    Access::comboBox (*f.editor, "model")
        .setSelectedId (static_cast<int> (FilterModel::shifter) + 1, juce::sendNotificationSync);
    // The pump delivers any part of the model change that follows the box's synchronous
    // notification.
    testutil::pumpMessages();
    expectModelShown (*f.editor, FilterModel::shifter, "chosen in the model box");
}

TEST (EditorModelControls, EveryModelFromAnotherThreadUpdatesOnlyOnTheMessageThread)
{
    EditorOnProcessor f;
    // Tracks the model last shown, so each pre-pump check expects the one before; the first row is
    // compared with this default.
    auto previous = FilterModel::transistor; // the default
    for (const auto& row : editortest::expectedModelControls())
    {
        const auto model = row.model;
        std::thread automation ([&f, model] { editortest::setModel (f.processor, model); });
        // join finishes the change before the checks; the editor has handled nothing yet.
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
    editortest::selectModel (f, FilterModel::phaser);
    std::thread automation (
        [&f]
        {
            editortest::setModel (f.processor, FilterModel::chebyshev);
            editortest::setModel (f.processor, FilterModel::barberpole);
        });
    automation.join();
    expectModelShown (*f.editor, FilterModel::phaser, "before the pump");

    // A single delivery of the editor's pending update brings the last model at once.
    f.editor->handleUpdateNowIfNeeded();
    expectModelShown (*f.editor, FilterModel::barberpole, "after one update");
    // The pending flag clears once delivered, so the pump below has nothing left to change.
    EXPECT_FALSE (f.editor->isUpdatePending());
    testutil::pumpMessages();
    expectModelShown (*f.editor, FilterModel::barberpole, "after the pump");
}
