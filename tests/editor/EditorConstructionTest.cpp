/*
 * Checks the editor as it stands right after construction. That covers its identity, default size
 * and resize limits, the properties, styles, captions and item lists of its controls, and that
 * every child shares the editor's look-and-feel. Each test builds its own EditorOnProcessor and
 * reaches components through Access. The resize limits are 0.8 and 1.5 times the 840 x 620 design
 * size at a fixed ratio: 0.8 × 840 = 672 and 1.5 × 620 = 930. A final hit test shows that a
 * caption lying over a knob lets clicks fall through to the dial.
 */
#include "EditorTestSupport.h"

using editortest::Access;
using editortest::EditorOnProcessor;

namespace
{
// Both flags start true and are overwritten by the call. A component counts as taking clicks if it
// takes them itself or lets its children do so, so a caption passes only when both are off.
bool interceptsClicks (const juce::Component& component)
{
    bool self = true, children = true;
    component.getInterceptsMouseClicks (self, children);
    return self || children;
}
} // namespace

TEST (EditorConstruction, IdentitySizeAndResizing)
{
    EditorOnProcessor f;
    auto& editor = *f.editor;
    EXPECT_EQ (editor.getComponentID(), juce::String ("velmora-analog-filter-editor"));
    EXPECT_EQ (editor.getName(), juce::String ("Velmora Analog Filter"));
    EXPECT_TRUE (editor.isOpaque());
    EXPECT_EQ (editor.getWidth(), 840);
    EXPECT_EQ (editor.getHeight(), 620);
    EXPECT_TRUE (editor.isResizable());

    auto* constrainer = editor.getConstrainer();
    // With no constrainer the remaining limit checks would dereference null, so the test stops
    // here.
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 672);
    EXPECT_EQ (constrainer->getMinimumHeight(), 496);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1260);
    EXPECT_EQ (constrainer->getMaximumHeight(), 930);
    // Exact equality holds because the expected ratio comes from the same double division.
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 840.0 / 620.0);

    // The corner resizer is a child at the bottom-right corner.
    int resizers = 0;
    // dynamic_cast picks the corner resizer out of the children. Exactly one must exist, with its
    // right and bottom edges on the editor's 840 x 620 edges.
    for (auto* child : editor.getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child))
        {
            ++resizers;
            EXPECT_EQ (corner->getRight(), 840);
            EXPECT_EQ (corner->getBottom(), 620);
        }
    EXPECT_EQ (resizers, 1);
}

TEST (EditorConstruction, ResizingStopsAtTheLimitsAndKeepsTheRatio)
{
    EditorOnProcessor f;
    auto& editor = *f.editor;
    struct Case
    {
        int requestedWidth, requestedHeight, width, height;
    };
    // Each case is a requested size, then the expected result. 400 x 300 rises to the 672 x 496
    // minimum and 3000 x 2000 falls to 1260 x 930. The limits themselves stay put, as do 1050 x
    // 775 (1.25 times the design) and the default size.
    const Case cases[] = {
        { 400, 300, 672, 496 }, { 3000, 2000, 1260, 930 }, { 1260, 930, 1260, 930 },
        { 672, 496, 672, 496 }, { 1050, 775, 1050, 775 },  { 840, 620, 840, 620 },
    };
    for (const auto& c : cases)
    {
        // setBoundsConstrained sends the request through the constrainer before applying it.
        editor.setBoundsConstrained ({ 0, 0, c.requestedWidth, c.requestedHeight });
        EXPECT_EQ (editor.getWidth(), c.width) << c.requestedWidth << " x " << c.requestedHeight;
        EXPECT_EQ (editor.getHeight(), c.height) << c.requestedWidth << " x " << c.requestedHeight;
    }

    // A request off the ratio comes back on it (within a pixel of rounding).
    editor.setBoundsConstrained ({ 0, 0, 1000, 600 });
    // 1000 x 600 is wider than 840:620, about 1.67 against 1.355, and the result must return to
    // the design ratio within 0.003.
    EXPECT_NEAR (static_cast<double> (editor.getWidth()) / editor.getHeight(), 840.0 / 620.0, 0.003);
}

TEST (EditorConstruction, SizePropertiesOnKnobsAndChoiceBoxes)
{
    EditorOnProcessor f;
    for (const auto* id : editortest::knobIds)
    {
        auto& dial = Access::dial (*f.editor, id);
        // Only cutoff and shift are hero knobs, and every other dial is compact. Both properties
        // must actually be present, not just read as false when absent.
        const bool hero = juce::String (id) == "cutoff" || juce::String (id) == "shift";
        EXPECT_EQ (static_cast<bool> (dial.getProperties()["hero"]), hero) << id;
        EXPECT_EQ (static_cast<bool> (dial.getProperties()["compact"]), !hero) << id;
        EXPECT_TRUE (dial.getProperties().contains ("hero")) << id;
        EXPECT_TRUE (dial.getProperties().contains ("compact")) << id;
    }
    for (const auto* id : editortest::choiceIds)
    {
        auto& box = Access::comboBox (*f.editor, id);
        // ASSERT ends this id's checks when the property is absent, because an absent property
        // would read as false and pass for every box but model.
        ASSERT_TRUE (box.getProperties().contains ("heroChoice")) << id;
        EXPECT_EQ (static_cast<bool> (box.getProperties()["heroChoice"]), juce::String (id) == "model") << id;
    }
}

TEST (EditorConstruction, ChoiceBoxesListTheChoicesInOrder)
{
    EditorOnProcessor f;
    const juce::StringArray models{ "Clean",   "Classic",     "OTA",       "Transistor", "Diode",         "Sallen-Key",
                                    "8-Pole",  "Phaser",      "Chebyshev", "Barberpole", "SVF",           "Elliptic",
                                    "Shifter", "Butterworth", "Cheby II",  "Flanger",    "Barber Flange", "Comb" };
    auto& modelBox = Access::comboBox (*f.editor, "model");
    // ASSERT keeps the indexed loop below from reading past the list.
    ASSERT_EQ (modelBox.getNumItems(), 18);
    for (int i = 0; i < 18; ++i)
    {
        // Item ID i + 1 for index i is what lets a choice index become a selected ID by adding
        // one.
        EXPECT_EQ (modelBox.getItemId (i), i + 1);
        EXPECT_EQ (modelBox.getItemText (i), models[i]);
    }
    EXPECT_EQ (Access::comboBox (*f.editor, "mode").getNumItems(), 7);
    EXPECT_EQ (Access::comboBox (*f.editor, "mode").getItemText (6), juce::String ("Notch"));
    EXPECT_EQ (Access::comboBox (*f.editor, "quality").getNumItems(), 3);
    EXPECT_EQ (Access::comboBox (*f.editor, "oversampling").getNumItems(), 4);

    // Defaults: "Transistor", "LP 24", "Normal", "Auto".
    EXPECT_EQ (modelBox.getSelectedId(), 4);
    EXPECT_EQ (Access::comboBox (*f.editor, "mode").getSelectedId(), 1);
    EXPECT_EQ (Access::comboBox (*f.editor, "quality").getSelectedId(), 2);
    EXPECT_EQ (Access::comboBox (*f.editor, "oversampling").getSelectedId(), 1);
}

TEST (EditorConstruction, CaptionsAndToggleTexts)
{
    EditorOnProcessor f;
    struct Caption
    {
        const char* id;
        const char* text;
    };
    for (const auto& c : { Caption{ "model", "ENGINE MODEL" }, Caption{ "mode", "MODE" },
                           Caption{ "quality", "SOLVER" }, Caption{ "oversampling", "OVERSAMPLING" } })
    {
        auto& caption = Access::choiceCaption (*f.editor, c.id);
        EXPECT_EQ (caption.getText(), juce::String (c.text));
        // Choice captions use the dim text colour, while knob captions below use the secondary
        // one.
        EXPECT_EQ (caption.findColour (juce::Label::textColourId), velmora_ui::Palette::textDim) << c.id;
        EXPECT_FALSE (interceptsClicks (caption)) << c.id;
        EXPECT_TRUE (caption.getJustificationType() == juce::Justification::centred) << c.id;
    }
    // Default model (Transistor) keeps the plain knob captions.
    for (const auto& c :
         { Caption{ "cutoff", "CUTOFF" }, Caption{ "shift", "SHIFT" }, Caption{ "resonance", "RESONANCE" },
           Caption{ "drive", "DRIVE" }, Caption{ "character", "CHARACTER" }, Caption{ "rate", "RATE" },
           Caption{ "depth", "DEPTH" }, Caption{ "output", "OUTPUT" }, Caption{ "mix", "MIX" } })
    {
        auto& caption = Access::knobCaption (*f.editor, c.id);
        EXPECT_EQ (caption.getText(), juce::String (c.text));
        EXPECT_EQ (caption.findColour (juce::Label::textColourId), velmora_ui::Palette::textSecondary) << c.id;
        EXPECT_FALSE (interceptsClicks (caption)) << c.id;
    }
    for (const auto& c :
         { Caption{ "comp", "BASS COMPENSATION" }, Caption{ "adaa", "ADAA" }, Caption{ "bdown", "SWEEP DOWN" } })
    {
        auto& toggle = Access::toggle (*f.editor, c.id);
        EXPECT_EQ (toggle.getButtonText(), juce::String (c.text));
        EXPECT_TRUE (toggle.getClickingTogglesState()) << c.id;
    }
}

TEST (EditorConstruction, KnobGeometryAndFeel)
{
    EditorOnProcessor f;
    for (const auto* id : editortest::knobIds)
    {
        auto& dial = Access::dial (*f.editor, id);
        const bool hero = juce::String (id) == "cutoff" || juce::String (id) == "shift";
        // Every dial shares the same style and text-box setup; only the text-box width depends on
        // hero, 176 against 76 pixels.
        EXPECT_EQ (dial.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag) << id;
        EXPECT_EQ (dial.getTextBoxPosition(), juce::Slider::TextBoxBelow) << id;
        EXPECT_EQ (dial.getTextBoxWidth(), hero ? 176 : 76) << id;
        EXPECT_EQ (dial.getTextBoxHeight(), 24) << id;
        EXPECT_TRUE (dial.isTextBoxEditable()) << id;
        EXPECT_TRUE (dial.isScrollWheelEnabled()) << id;
        EXPECT_FALSE (dial.getSliderSnapsToMousePosition()) << id;

        const auto rotary = dial.getRotaryParameters();
        EXPECT_EQ (rotary.startAngleRadians, 3.926991f) << id; // 225 degrees, one ulp above 1.25 pi
        EXPECT_EQ (rotary.endAngleRadians, 8.6393805f) << id;  // 495 degrees
        EXPECT_TRUE (rotary.stopAtEnd) << id;
    }
}

TEST (EditorConstruction, EveryControlUsesTheEditorsLookAndFeel)
{
    EditorOnProcessor f;
    auto& editorLook = f.editor->getLookAndFeel();
    // The editor's own look-and-feel must be the Velmora one, and each direct child must refer to
    // that same object, compared by address.
    EXPECT_NE (dynamic_cast<velmora_ui::VelmoraLookAndFeel*> (&editorLook), nullptr);
    for (auto* child : f.editor->getChildren())
        EXPECT_EQ (&child->getLookAndFeel(), &editorLook) << child->getName();

    // Value boxes are rebuilt by the look-and-feel, which gives them its colours.
    auto& box = editortest::valueBox (Access::dial (*f.editor, "mix"));
    EXPECT_EQ (box.findColour (juce::Label::textColourId), velmora_ui::Palette::textPrimary);
}

TEST (EditorConstruction, ClicksOnACaptionReachItsKnob)
{
    EditorOnProcessor f;
    f.editor->setVisible (true); // hit tests look at visible components only
    for (const auto* id : { "cutoff", "resonance", "output", "mix", "drive" })
    {
        auto& caption = Access::knobCaption (*f.editor, id);
        ASSERT_TRUE (caption.isVisible()) << id;
        // getComponentAt at the caption's centre must pass over the caption, which takes no
        // clicks, and land on the dial beneath it.
        auto* hit = f.editor->getComponentAt (caption.getBounds().getCentre());
        EXPECT_EQ (hit, &Access::dial (*f.editor, id)) << id;
        // The caption lies above its dial.
        EXPECT_GT (f.editor->getIndexOfChildComponent (&caption),
                   f.editor->getIndexOfChildComponent (&Access::dial (*f.editor, id)))
            << id;
    }
}
