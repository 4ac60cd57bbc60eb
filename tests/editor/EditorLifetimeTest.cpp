#include "EditorTestSupport.h"
#include "framework/ModelCatalogue.h"

#include <atomic>
#include <thread>

namespace
{
// Moves parameters from another thread, as host automation does on the audio thread.
struct Automation
{
    explicit Automation (ZylAudioProcessor& p)
        : processor (p)
        , thread ([this] { run(); })
    {
    }

    ~Automation()
    {
        stop = true;
        thread.join();
    }

    void run()
    {
        juce::Random random (5);
        while (!stop)
        {
            editortest::setChoice (processor, "model", random.nextInt (numFilterModels));
            testutil::setPlain (processor, "cutoff", 20.0f + 19980.0f * random.nextFloat());
            testutil::setPlain (processor, "resonance", random.nextFloat());
            editortest::setChoice (processor, "mode", random.nextInt (7));
            testutil::setPlain (processor, "bdown", random.nextBool() ? 1.0f : 0.0f);
            std::this_thread::yield();
        }
    }

    ZylAudioProcessor& processor;
    std::atomic<bool> stop{ false };
    std::thread thread;
};

int shownHeroCount (ZylEditor& editor)
{
    return (editortest::Access::dial (editor, "cutoff").isVisible() ? 1 : 0) +
           (editortest::Access::dial (editor, "shift").isVisible() ? 1 : 0);
}
} // namespace

TEST (EditorLifetime, OpenAndCloseManyTimesWhileParametersChange)
{
    ZylAudioProcessor processor;
    {
        Automation automation (processor);
        for (int i = 0; i < 60; ++i)
        {
            auto* editor = processor.createEditorIfNeeded();
            ASSERT_NE (dynamic_cast<ZylEditor*> (editor), nullptr);
            EXPECT_EQ (processor.getActiveEditor(), editor);
            for (int pump = 0; pump < i % 4; ++pump)
            {
                testutil::pumpMessages();
                EXPECT_EQ (shownHeroCount (*static_cast<ZylEditor*> (editor)), 1) << "open " << i;
            }
            delete editor;
            EXPECT_EQ (processor.getActiveEditor(), nullptr);
        }
    }
    testutil::pumpMessages();

    // Once automation stops, a new editor shows the last model, and follows a further change.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto& zyl = dynamic_cast<ZylEditor&> (*editor);
    const auto shifter =
        static_cast<int> (testutil::plain (processor, "model")) == static_cast<int> (FilterModel::shifter);
    EXPECT_EQ (editortest::Access::dial (zyl, "shift").isVisible(), shifter);
    editortest::setModel (processor, shifter ? FilterModel::clean : FilterModel::shifter);
    testutil::pumpMessages();
    EXPECT_EQ (editortest::Access::dial (zyl, "shift").isVisible(), !shifter);
}

TEST (EditorLifetime, DeletedWithAnUpdatePending)
{
    ZylAudioProcessor processor;
    for (int i = 0; i < 20; ++i)
    {
        auto* editor = dynamic_cast<ZylEditor*> (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editortest::setChoice (processor, "model", i % numFilterModels);
        if (i % 2 == 0)
        {
            // From another thread, as automation would, with the attachments' updates pending too.
            std::thread automation ([&processor, i]
                                    { editortest::setChoice (processor, "model", (i + 5) % numFilterModels); });
            automation.join();
        }
        EXPECT_TRUE (editor->isUpdatePending()) << i;
        delete editor;
        testutil::pumpMessages(); // the dropped update must not reach the deleted editor
    }

    // Model changes with no editor open: a listener left behind by a deleted editor would be called
    // here (a use after free that the sanitizer build reports). The next editor shows the last
    // model at once, before any update of its own has run, and follows the next change.
    for (int model = 0; model < numFilterModels; ++model)
        editortest::setChoice (processor, "model", model);
    testutil::pumpMessages();

    std::unique_ptr<juce::AudioProcessorEditor> opened (processor.createEditorIfNeeded());
    auto& editor = dynamic_cast<ZylEditor&> (*opened);
    EXPECT_FALSE (editor.isUpdatePending());
    EXPECT_EQ (shownHeroCount (editor), 1);
    EXPECT_TRUE (editortest::Access::dial (editor, "cutoff").isVisible()) << "Comb's notch frequency";
    EXPECT_FALSE (editortest::Access::dial (editor, "rate").isVisible()) << "Comb has no rate";
    editortest::setModel (processor, FilterModel::shifter);
    testutil::pumpMessages();
    EXPECT_TRUE (editortest::Access::dial (editor, "shift").isVisible());
    EXPECT_FALSE (editortest::Access::dial (editor, "cutoff").isVisible());
}
