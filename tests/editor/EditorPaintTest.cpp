/*
 * Checks what the editor's own paint routine draws, apart from its child controls, by rendering it
 * into images and measuring pixels in fixed areas. Each test changes the processor's model
 * parameter or the editor's size through the fixture, paints, and then compares bright-pixel
 * counts, the leftmost bright column or whole regions with what the expected-controls table says.
 * Brightness is the plain sum of red, green and blue, so it runs from 0 to 765 and every threshold
 * is in that unit. The snapshot test also writes each full rendering, children included, as a PNG
 * under the artefact directory.
 */
#include "EditorTestSupport.h"
#include "ExpectedModelControls.h"
#include "ImageRegions.h"
#include "framework/FilterTypes.h"

using editortest::EditorOnProcessor;

using testutil::sameRegion;

namespace
{
// The editor's own painting, without its children.
juce::Image paintOnly (ZylEditor& editor)
{
    // Cleared to transparent black, so any pixel the paint call leaves untouched has brightness 0
    // and never counts as bright.
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paint (g);
    return image;
}

int brightness (juce::Colour c)
{
    return c.getRed() + c.getGreen() + c.getBlue();
}

// Pixels clearly brighter than the darkest background colour: text, in these dark areas.
int countBrightPixels (const juce::Image& image, juce::Rectangle<int> area, int threshold = 120)
{
    // Scans every pixel of the area row by row; a pixel of (50, 50, 50) sums to 150 and counts
    // against the default threshold of 120.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (brightness (image.getPixelAt (x, y)) > threshold)
                ++count;
    return count;
}

// First column from the left with a bright pixel inside the area.
int firstBrightColumn (const juce::Image& image, juce::Rectangle<int> area)
{
    // Goes column by column, so the first hit is the leftmost bright column; its fixed threshold
    // of 200 is stricter than the counting default, and -1 means no pixel in the area passed.
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (brightness (image.getPixelAt (x, y)) > 200)
                return x;
    return -1;
}

// Fixed areas in the editor's coordinates, used while the editor keeps the size it opens with:
// engine number, model name and notice line.
const juce::Rectangle<int> engineNumberArea{ 40, 216, 216, 14 };
const juce::Rectangle<int> nameArea{ 40, 238, 216, 22 };
const juce::Rectangle<int> noticeArea{ 220, 540, 400, 20 };

int indexOf (FilterModel model)
{
    return static_cast<int> (model);
}
} // namespace

TEST (EditorPaint, NoticeOnlyForModelsWithoutBottomRowControls)
{
    EditorOnProcessor f;
    // Walks model indices 0 to 17, each of which must also index a row of the expected-controls
    // table; more than 100 bright pixels are required in the notice area exactly where that row
    // has an empty bottom row, and none at all elsewhere.
    for (int model = 0; model < 18; ++model)
    {
        editortest::selectModel (f, model);
        const auto& row = editortest::expectedModelControls()[static_cast<size_t> (model)];
        const auto textPixels = countBrightPixels (paintOnly (*f.editor), noticeArea, 100);
        if (editortest::hasEmptyBottomRow (row))
            EXPECT_GT (textPixels, 100) << row.name;
        else
            EXPECT_EQ (textPixels, 0) << row.name;
    }
}

TEST (EditorPaint, TitleAndFrameFollowTheTransform)
{
    EditorOnProcessor f;
    const auto atDesignSize = paintOnly (*f.editor);
    // Leftmost bright column of the title strip at the opening size, allowed a three-column spread
    // from 32 to 34.
    const auto titleStart = firstBrightColumn (atDesignSize, { 0, 18, 200, 24 });
    EXPECT_GE (titleStart, 32);
    EXPECT_LE (titleStart, 34);
    EXPECT_GT (countBrightPixels (atDesignSize, nameArea, 300), 40) << "model name in textPrimary";

    // A host-imposed 1000 x 620 letterboxes 80 pixels on each side in the darkest colour.
    f.editor->setSize (1000, 620);
    // With 1000 x 620 the extra 160 columns split into 80 on each side: columns 0 to 79 and 920 to
    // 999 must be exactly the darkest background colour, column 80 already the frame, and the
    // title must move right by exactly 80.
    const auto wide = paintOnly (*f.editor);
    for (const auto x : { 0, 40, 79, 920, 960, 999 })
        EXPECT_EQ (wide.getPixelAt (x, 300), velmora_ui::Palette::backgroundBottom) << "x " << x;
    EXPECT_NE (wide.getPixelAt (80, 300), velmora_ui::Palette::backgroundBottom) << "frame at x 80.5";
    EXPECT_EQ (firstBrightColumn (wide, { 80, 18, 200, 24 }), titleStart + 80);
}

TEST (EditorPaint, PanelShowsTheParameterEvenBeforeTheControlsUpdate)
{
    EditorOnProcessor f;
    const auto transistor = paintOnly (*f.editor);
    editortest::selectModel (f, indexOf (FilterModel::comb));
    const auto comb = paintOnly (*f.editor);
    EXPECT_FALSE (sameRegion (transistor, comb, engineNumberArea));
    EXPECT_FALSE (sameRegion (transistor, comb, nameArea));

    // Back to Transistor without letting the update run: the panel already shows it.
    editortest::setChoice (f.processor, "model", indexOf (FilterModel::transistor));
    // The parameter has changed but the editor's controls have not caught up yet; a paint now must
    // still show Transistor, so the panel's number and name cannot come from the controls' state.
    ASSERT_TRUE (f.editor->isUpdatePending());
    const auto beforeUpdate = paintOnly (*f.editor);
    EXPECT_TRUE (sameRegion (transistor, beforeUpdate, engineNumberArea));
    EXPECT_TRUE (sameRegion (transistor, beforeUpdate, nameArea));
    testutil::pumpMessages();
}

TEST (EditorPaint, SnapshotsOfSeveralModels)
{
    struct Shot
    {
        FilterModel model;
        int width, height;
    };
    const Shot shots[] = { { FilterModel::transistor, 840, 620 }, { FilterModel::clean, 840, 620 },
                           { FilterModel::classic, 840, 620 },    { FilterModel::phaser, 840, 620 },
                           { FilterModel::barberpole, 840, 620 }, { FilterModel::shifter, 840, 620 },
                           { FilterModel::comb, 840, 620 },       { FilterModel::classic, 672, 496 },
                           { FilterModel::classic, 1260, 930 },   { FilterModel::shifter, 1000, 620 } };
    EditorOnProcessor f;
    const auto directory = editortest::artefactDirectory().getChildFile ("editor");
    ASSERT_TRUE (directory.createDirectory());

    for (const auto& shot : shots)
    {
        const auto model = indexOf (shot.model);
        editortest::selectModel (f, model);
        f.editor->setSize (shot.width, shot.height);
        // A snapshot includes the child controls while paintOnly draws just the background, so a
        // dial's bounds differing between the two shows that the dial was drawn there; the shifter
        // model is checked on its shift dial instead of cutoff.
        const auto image = f.editor->createComponentSnapshot (f.editor->getLocalBounds(), true, 1.0f);
        ASSERT_EQ (image.getWidth(), shot.width);
        ASSERT_EQ (image.getHeight(), shot.height);

        // The controls are drawn over the painted background.
        const auto background = paintOnly (*f.editor);
        for (const auto* id : { shot.model == FilterModel::shifter ? "shift" : "cutoff", "resonance", "mix" })
        {
            const auto bounds = editortest::Access::dial (*f.editor, id).getBounds();
            EXPECT_FALSE (sameRegion (image, background, bounds)) << id << " in model " << model;
        }
        EXPECT_FALSE (sameRegion (image, background, editortest::Access::comboBox (*f.editor, "model").getBounds()));

        // A name like "Two Words" at model index 3 and 840 x 620 becomes
        // model-03-two-words-840x620.png.
        const auto name = juce::String (editortest::expectedModelControls()[static_cast<size_t> (model)].name)
                              .replaceCharacter (' ', '-')
                              .toLowerCase();
        const auto file =
            directory.getChildFile (juce::String::formatted ("model-%02d-", model) + name + "-" +
                                    juce::String (shot.width) + "x" + juce::String (shot.height) + ".png");
        editortest::writePng (image, file);
    }
}
