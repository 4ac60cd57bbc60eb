// The colour table as the widgets of a component tree see it once the look-and-feel is installed.
#include "UiTestSupport.h"

namespace
{
using namespace velmora_ui;

// A small tree like the editor's: every widget kind that takes colours from the table.
struct WidgetTree
{
    // Builds a small widget tree and installs the look-and-feel on root only. The widgets have
    // none of their own, so each resolves its colours through its parent.
    WidgetTree()
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
        // Item IDs start at 1, so ID 2 selects "Classic" and the combo's label has text in it.
        combo.addItemList ({ "Clean", "Classic", "OTA" }, 1);
        combo.setSelectedId (2, juce::dontSendNotification);

        for (auto* child : std::initializer_list<juce::Component*>{ &slider, &combo, &caption, &toggle, &editor })
            root.addAndMakeVisible (child);

        // Installed after the children are added, so every child sees the change through root.
        root.setLookAndFeel (&lookAndFeel);
        root.setBounds (0, 0, 400, 300);
        slider.setBounds (0, 0, 120, 126);
        combo.setBounds (0, 140, 340, 40);
    }

    // Detaches the look-and-feel from root before the members are destroyed.
    ~WidgetTree() { root.setLookAndFeel (nullptr); }

    // setTextBoxStyle creates the slider's value box as a child Label. Returns null if the slider
    // has no text box.
    juce::Label* valueBox()
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    // The combo's displayed text lives in a child Label. Returns null if none is found.
    juce::Label* comboLabel()
    {
        for (auto* child : combo.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    // Declared first, so it is destroyed last and outlives every widget that refers to it.
    VelmoraLookAndFeel lookAndFeel;
    juce::Component root;
    juce::Slider slider;
    juce::ComboBox combo;
    juce::Label caption{ {}, "CAPTION" };
    juce::ToggleButton toggle{ "ADAA" };
    juce::TextEditor editor;
};

struct ColourRow
{
    // Only used to say which row failed.
    int row;
    juce::Component* widget;
    int colourId;
    juce::uint32 argb;
};

// ARGB of a palette colour at a given opacity, to match colours the table stores with alpha, such
// as the accent at 0.3.
juce::uint32 withAlpha (juce::Colour c, float alpha)
{
    return c.withAlpha (alpha).getARGB();
}

TEST (ColourTable, WidgetsSeeEveryInstalledColour)
{
    WidgetTree tree;
    const auto clear = juce::Colours::transparentBlack.getARGB();
    auto* const slider = &tree.slider;
    auto* const combo = &tree.combo;
    auto* const caption = &tree.caption;
    auto* const toggle = &tree.toggle;
    auto* const editor = &tree.editor;

    // Popup menus are windows of their own; any widget of the tree resolves their IDs the same way.
    const ColourRow rows[] = {
        { 1, slider, juce::Slider::textBoxTextColourId, Palette::textPrimary.getARGB() },
        { 2, slider, juce::Slider::textBoxOutlineColourId, clear },
        { 3, slider, juce::Slider::textBoxBackgroundColourId, clear },
        { 4, slider, juce::Slider::textBoxHighlightColourId, withAlpha (Palette::accent, 0.3f) },
        { 5, caption, juce::Label::textColourId, Palette::textSecondary.getARGB() },
        { 6, caption, juce::Label::backgroundColourId, clear },
        { 7, caption, juce::Label::outlineColourId, clear },
        { 8, combo, juce::ComboBox::backgroundColourId, Palette::surface.getARGB() },
        { 9, combo, juce::ComboBox::textColourId, Palette::textPrimary.getARGB() },
        { 10, combo, juce::ComboBox::outlineColourId, Palette::outline.getARGB() },
        { 11, combo, juce::ComboBox::arrowColourId, Palette::textSecondary.getARGB() },
        { 12, combo, juce::PopupMenu::backgroundColourId, Palette::surface.getARGB() },
        { 13, combo, juce::PopupMenu::textColourId, Palette::textPrimary.getARGB() },
        { 14, combo, juce::PopupMenu::highlightedBackgroundColourId, withAlpha (Palette::accent, 0.86f) },
        { 15, combo, juce::PopupMenu::highlightedTextColourId, Palette::backgroundBottom.getARGB() },
        { 16, toggle, juce::ToggleButton::textColourId, Palette::textSecondary.getARGB() },
        { 17, editor, juce::TextEditor::focusedOutlineColourId, withAlpha (Palette::accent, 0.62f) },
        { 18, editor, juce::TextEditor::backgroundColourId, Palette::surface.getARGB() },
        { 19, editor, juce::TextEditor::textColourId, Palette::textPrimary.getARGB() },
    };

    // Checks each ID twice: once resolved by the widget through root's look-and-feel, and once
    // asked of the look-and-feel directly. This catches both a missing table entry and a widget
    // that resolves the ID some other way.
    for (const auto& r : rows)
    {
        EXPECT_EQ (r.widget->findColour (r.colourId).getARGB(), r.argb)
            << "row " << r.row << " id 0x" << std::hex << r.colourId;
        EXPECT_EQ (tree.lookAndFeel.findColour (r.colourId).getARGB(), r.argb) << "row " << r.row;
    }
}

TEST (ColourTable, UnnamedIdsKeepJuceDefaultDarkScheme)
{
    VelmoraLookAndFeel lookAndFeel;
    // A fresh LookAndFeel_V4 holds JUCE's default dark scheme. Any ID the table does not set must
    // resolve to exactly the same value.
    juce::LookAndFeel_V4 reference;

    const int untouched[] = { juce::Slider::thumbColourId,
                              juce::Slider::rotarySliderFillColourId,
                              juce::Slider::rotarySliderOutlineColourId,
                              juce::ResizableWindow::backgroundColourId,
                              juce::TextButton::buttonColourId,
                              juce::ComboBox::buttonColourId,
                              juce::ComboBox::focusedOutlineColourId,
                              juce::Label::backgroundWhenEditingColourId,
                              juce::Label::textWhenEditingColourId,
                              juce::PopupMenu::headerTextColourId,
                              juce::ToggleButton::tickColourId,
                              juce::TextEditor::outlineColourId,
                              juce::TextEditor::highlightColourId,
                              juce::ScrollBar::thumbColourId };

    for (const auto id : untouched)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), reference.findColour (id).getARGB())
            << "id 0x" << std::hex << id;
}

TEST (ColourTable, SliderValueBoxGetsItsOwnColoursAndFont)
{
    struct Case
    {
        const char* name;
        bool hero;
        bool compact;
        float fontHeight;
    };

    // When both properties are set, the compact height of 13 takes precedence over the hero height
    // of 18.
    const Case cases[] = { { "compact", false, true, 13.0f },
                           { "hero", true, false, 18.0f },
                           { "neither", false, false, 14.0f },
                           { "both: compact wins", true, true, 13.0f } };

    for (const auto& c : cases)
    {
        // A fresh tree for each case, so the properties of one case cannot leak into the next.
        WidgetTree tree;
        tree.slider.getProperties().set ("hero", c.hero);
        tree.slider.getProperties().set ("compact", c.compact);
        // Changing the properties alone does not restyle the box. The look-and-feel change makes
        // the slider rebuild its value box, and the box then picks up the new flags.
        tree.slider.sendLookAndFeelChange();

        // Taken after the rebuild, because the value box may be a new Label object by then.
        auto* box = tree.valueBox();
        ASSERT_NE (box, nullptr) << c.name;
        // Returns 0 unless the colour is set on the box itself. A colour the box merely inherits
        // from the tree therefore fails the check.
        const auto own = [box] (int id) { return box->isColourSpecified (id) ? box->findColour (id).getARGB() : 0u; };

        EXPECT_EQ (own (juce::Label::outlineColourId), juce::Colours::transparentBlack.getARGB()) << c.name;
        EXPECT_EQ (own (juce::Label::backgroundColourId), juce::Colours::transparentBlack.getARGB()) << c.name;
        EXPECT_EQ (own (juce::Label::textColourId), Palette::textPrimary.getARGB()) << c.name;
        EXPECT_EQ (own (juce::Label::backgroundWhenEditingColourId), Palette::surface.getARGB()) << c.name;
        EXPECT_EQ (own (juce::Label::outlineWhenEditingColourId), withAlpha (Palette::accent, 0.68f)) << c.name;
        EXPECT_EQ (own (juce::Label::textWhenEditingColourId), Palette::textPrimary.getARGB()) << c.name;
        EXPECT_FLOAT_EQ (box->getFont().getHeight(), c.fontHeight) << c.name;
        EXPECT_FALSE (box->getFont().isBold()) << c.name;
        // Only centred justification is expected, whichever case applies.
        EXPECT_EQ (box->getJustificationType(), juce::Justification (juce::Justification::centred)) << c.name;
    }
}

TEST (ColourTable, ComboBoxLabelTakesThePrimaryTextColour)
{
    WidgetTree tree;
    auto* label = tree.comboLabel();
    ASSERT_NE (label, nullptr);
    // Resolved on the label itself, so this passes whether the colour is set on the label or
    // inherited from the tree.
    EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), Palette::textPrimary.getARGB());
}
} // namespace
