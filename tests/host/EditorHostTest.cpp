#include "EditorScreenCapture.h"
#include "HostedPlugin.h"
#include "ImageRegions.h"
#include "MessageThreadWatch.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
// The build directory: the first parent of the bundle that holds a CMake cache.
juce::File buildDirectory()
{
    for (auto dir = hosted::bundle().getParentDirectory(); dir.getFullPathName().length() > 1;
         dir = dir.getParentDirectory())
        if (dir.getChildFile ("CMakeCache.txt").existsAsFile())
            return dir;
    return juce::File::getCurrentWorkingDirectory();
}

juce::Image toImage (const CapturedPixels& pixels)
{
    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            image.setPixelAt (x, y,
                              juce::Colour (pixels.argb[static_cast<size_t> (y) * static_cast<size_t> (pixels.width) +
                                                        static_cast<size_t> (x)]));
    return image;
}

int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getRed() + c.getGreen() + c.getBlue() > 400)
                ++count;
        }
    return count;
}

// A host's window around the plug-in's view, on the (virtual) desktop.
struct HostWindow : juce::Component
{
    explicit HostWindow (juce::AudioProcessorEditor& editor)
    {
        setSize (editor.getWidth(), editor.getHeight());
        addAndMakeVisible (editor);
        setTopLeftPosition (40, 40);
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
    }

    ~HostWindow() override { removeAllChildren(); }

    juce::Image capture() const
    {
        auto* peer = getPeer();
        if (peer == nullptr)
            return {};
        const auto window = reinterpret_cast<std::uintptr_t> (peer->getNativeHandle());
        const auto pixels = captureWindowPixels (window, getWidth(), getHeight());
        return pixels.argb.empty() ? juce::Image() : toImage (pixels);
    }
};

// Pixels inside the area where the two images differ by more than the rounding of a partial
// repaint (a region repainted alone may differ from the full window's paint by a step or two).
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > 8 || std::abs (p.getGreen() - q.getGreen()) > 8 ||
                std::abs (p.getBlue() - q.getBlue()) > 8)
                ++count;
        }
    return count;
}

// The area shows something else: a value, a text (hundreds of pixels), not a stray pixel.
bool changed (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    return differingPixels (before, after, area) > 40;
}

bool looksTheSame (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    return differingPixels (a, b, area) == 0;
}

// Areas of the editor at its design size: the title, the model's engine number and name, and the
// hero knob's cell with its value box.
const juce::Rectangle<int> titleArea{ 32, 18, 360, 24 };
const juce::Rectangle<int> panelNameArea{ 40, 216, 216, 44 };
const juce::Rectangle<int> heroKnobArea{ 336, 208, 240, 240 };

bool titleDrawn (const juce::Image& image)
{
    return brightPixels (image, titleArea) > 200;
}

// Runs the host's message loop in short steps, capturing the window after each, until the
// condition holds on a capture or the tries run out; returns the last capture. The loop must
// come back from every step: a plug-in that keeps posting to itself would freeze it.
template <typename Condition>
juce::Image captureWhen (const HostWindow& window, Condition&& holds, const std::string& what)
{
    constexpr int tries = 500;
    juce::Image image;
    for (int attempt = 0; attempt < tries; ++attempt)
    {
        {
            const testutil::MessageThreadWatch watch (what);
            hosted::pumpMessages (20);
        }
        image = window.capture();
        if (image.isValid() && holds (image))
            break;
    }
    return image;
}

// The window once the plug-in has drawn it and two captures in a row agree.
juce::Image captureSettled (const HostWindow& window, const std::string& what)
{
    juce::Image previous;
    return captureWhen (
        window,
        [&previous] (const juce::Image& shot)
        {
            const auto settled =
                previous.isValid() && titleDrawn (shot) && testutil::sameRegion (previous, shot, shot.getBounds());
            previous = shot.createCopy();
            return settled;
        },
        what);
}

void writeArtefact (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream)) << file.getFullPathName();
}

// What the host hears back from the plug-in: edit gestures and values it did not set itself.
struct HostSide : juce::AudioProcessorListener
{
    int gestures = 0;
    int finiteValues = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float value) override
    {
        if (std::isfinite (value))
            ++finiteValues;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }
};
} // namespace

TEST (HostedEditor, OpensAtItsDesignSizeAndDrawsEachModel)
{
    auto plugin = hosted::load();
    ASSERT_TRUE (plugin->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 840);
    EXPECT_EQ (editor->getHeight(), 620);

    const auto directory = buildDirectory().getChildFile ("test-artefacts").getChildFile ("host");
    ASSERT_TRUE (directory.createDirectory());

    {
        HostWindow window (*editor);
        auto& model = hosted::parameterNamed (*plugin, "Model");
        juce::Image previous;

        // The default first, then three others, each selected by its name as a host would.
        for (const auto* name : { "Transistor", "Classic", "Shifter", "Comb" })
        {
            model.setValueNotifyingHost (model.getValueForText (name));

            // Drawn, and (after the first) showing another panel than the model before.
            const auto image = captureWhen (
                window,
                [&previous] (const juce::Image& shot)
                { return titleDrawn (shot) && (!previous.isValid() || changed (previous, shot, panelNameArea)); },
                std::string ("selecting ") + name);

            ASSERT_TRUE (image.isValid()) << name;
            ASSERT_EQ (image.getWidth(), 840);
            ASSERT_EQ (image.getHeight(), 620);
            EXPECT_TRUE (titleDrawn (image)) << "title with " << name;
            if (previous.isValid())
            {
                EXPECT_TRUE (changed (previous, image, panelNameArea))
                    << "the panel still shows the model before " << name;
            }

            writeArtefact (image, directory.getChildFile (juce::String ("hosted-editor-") + name + ".png"));
            previous = image;
        }
    }

    editor.reset();
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
}

TEST (HostedEditor, NaNFromTheHostShowsTheDefaultAndSendsNothingBack)
{
    auto plugin = hosted::load();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    {
        HostWindow window (*editor);
        auto& cutoff = hosted::parameterNamed (*plugin, "Cutoff");

        const auto atDefault = captureSettled (window, "opening the editor");
        ASSERT_TRUE (atDefault.isValid());
        ASSERT_TRUE (titleDrawn (atDefault));

        // Away from the default first, so that showing it again is a visible change.
        cutoff.setValueNotifyingHost (0.9f);
        const auto moved = captureWhen (
            window, [&atDefault] (const juce::Image& shot) { return changed (atDefault, shot, heroKnobArea); },
            "moving the cutoff");
        ASSERT_TRUE (changed (atDefault, moved, heroKnobArea)) << "the cutoff knob does not follow the host";

        HostSide host;
        plugin->addListener (&host);
        cutoff.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        const auto shown = captureWhen (
            window, [&atDefault] (const juce::Image& shot) { return looksTheSame (atDefault, shot, heroKnobArea); },
            "a NaN cutoff from the host");
        plugin->removeListener (&host);

        EXPECT_TRUE (looksTheSame (atDefault, shown, heroKnobArea)) << "the cutoff knob does not show its default";
        EXPECT_EQ (host.gestures, 0) << "the plug-in started an edit of its own";
        EXPECT_EQ (host.finiteValues, 0) << "the plug-in sent a value back";
        EXPECT_TRUE (std::isnan (cutoff.getValue())) << "the host's value was replaced";

        const auto directory = buildDirectory().getChildFile ("test-artefacts").getChildFile ("host");
        ASSERT_TRUE (directory.createDirectory());
        writeArtefact (shown, directory.getChildFile ("hosted-editor-nan-cutoff.png"));
    }

    editor.reset();
}
