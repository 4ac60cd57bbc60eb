#include "EditorScreenCapture.h"
#include "HostedPlugin.h"
#include "ImageRegions.h"

using testutil::sameRegion;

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

// The title "VELMORA ANALOG FILTER" sits at (32, 18, 360, 24) in the editor.
const juce::Rectangle<int> titleArea{ 32, 18, 360, 24 };
const juce::Rectangle<int> panelNameArea{ 40, 216, 216, 44 };

// Pumps the host's message loop until the plug-in has drawn its title into the window.
juce::Image captureOnceDrawn (const HostWindow& window)
{
    juce::Image image;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        hosted::pumpMessages (50);
        image = window.capture();
        if (image.isValid() && brightPixels (image, titleArea) > 200)
            break;
    }
    return image;
}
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
        std::vector<juce::Image> shots;
        for (const int model : { 3, 1, 12, 17 })
        {
            hosted::parameterNamed (*plugin, "Model").setValueNotifyingHost (static_cast<float> (model) / 17.0f);
            // Let the parameter reach the plug-in and its editor's update run and repaint.
            hosted::pumpMessages (300);
            const auto image = captureOnceDrawn (window);
            ASSERT_TRUE (image.isValid()) << "model " << model;
            ASSERT_EQ (image.getWidth(), 840);
            ASSERT_EQ (image.getHeight(), 620);
            EXPECT_GT (brightPixels (image, titleArea), 200) << "title of model " << model;

            const auto file = directory.getChildFile (juce::String::formatted ("hosted-editor-model-%02d.png", model));
            file.deleteFile();
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
            shots.push_back (image);
        }

        // The panel follows the model the host set: four different engine numbers and names.
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_FALSE (sameRegion (shots[i - 1], shots[i], panelNameArea)) << "shot " << i;
    }

    editor.reset();
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
}
