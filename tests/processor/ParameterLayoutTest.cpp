/*
 * Pins the host-facing parameter layout: sixteen parameters in a fixed order, with IDs that match
 * parameterIds::all, names, version hints, labels, ranges, defaults, parameter classes, choice
 * lists, and how normalised host values map to plain ones.
 */
#include "ProcessorTestUtils.h"

#include "ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
// One expected parameter: version is the host version hint, and start, end and defaultPlain are in
// plain units.
struct ParameterRow
{
    const char* id;
    const char* name;
    int version;
    float start;
    float end;
    float defaultPlain;
    const char* label;
};

// Expected layout, in host order.
const ParameterRow expectedLayout[] = {
    { "cutoff", "Cutoff", 1, 20.0f, 20000.0f, 1000.0f, "Hz" },
    { "resonance", "Resonance", 1, 0.0f, 1.0f, 0.2f, "" },
    { "drive", "Drive", 1, 0.0f, 36.0f, 0.0f, "dB" },
    { "character", "Character", 1, 0.0f, 1.0f, 0.0f, "" },
    { "mode", "Mode", 1, 0.0f, 6.0f, 0.0f, "" },
    { "model", "Model", 1, 0.0f, 17.0f, 3.0f, "" },
    { "quality", "Quality", 1, 0.0f, 2.0f, 1.0f, "" },
    { "oversampling", "Oversampling", 1, 0.0f, 3.0f, 0.0f, "" },
    { "comp", "Bass Compensation", 1, 0.0f, 1.0f, 1.0f, "" },
    { "adaa", "ADAA (Classic LP/BP)", 2, 0.0f, 1.0f, 0.0f, "" },
    { "rate", "Phaser Rate", 2, 0.01f, 10.0f, 0.3f, "Hz" },
    { "depth", "Phaser Depth", 2, 0.0f, 1.0f, 0.7f, "" },
    { "bdown", "Sweep Down", 2, 0.0f, 1.0f, 0.0f, "" },
    { "shift", "Shift", 2, -2000.0f, 2000.0f, 0.0f, "Hz" },
    { "output", "Output", 1, -24.0f, 24.0f, 0.0f, "dB" },
    { "mix", "Mix", 3, 0.0f, 100.0f, 100.0f, "%" },
};
} // namespace

TEST (ParameterLayout, SixteenParametersInHostOrderWithIdentityRangeAndDefault)
{
    ZylAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Stops here if the count differs, so the loop cannot index past the sixteen rows.
    ASSERT_EQ (parameters.size(), 16);

    for (int i = 0; i < 16; ++i)
    {
        const auto& row = expectedLayout[i];
        SCOPED_TRACE (row.id);
        // ASSERT_NE ends this parameter's checks when the cast fails, so the lines below never
        // dereference null.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->paramID, juce::String (row.id));
        // The ID table must list the IDs in the same host order.
        EXPECT_EQ (juce::String (parameterIds::all[i]), juce::String (row.id));
        // A maximum length of 100 keeps the longest name, "ADAA (Classic LP/BP)", whole.
        EXPECT_EQ (p->getName (100), juce::String (row.name));
        EXPECT_EQ (p->getVersionHint(), row.version);
        EXPECT_EQ (p->getLabel(), juce::String (row.label));
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, row.start);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, row.end);
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (0.0f), row.start);
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (1.0f), row.end);
        // The default is checked twice, from the normalised default and from the plain value the
        // test helper reads.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultPlain, 1e-3);
        EXPECT_NEAR (testutil::plain (processor, row.id), row.defaultPlain, 1e-3);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
    }
}

TEST (ParameterLayout, ParameterClassesAndChoiceLists)
{
    ZylAudioProcessor processor;
    auto choices = [&] (const char* id)
    {
        auto* p = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (id));
        // A missing or non-choice parameter yields an empty list, so the comparison fails instead
        // of crashing.
        return p == nullptr ? juce::StringArray() : p->choices;
    };

    EXPECT_EQ (choices ("mode"), (juce::StringArray{ "LP 24", "LP 12", "BP 24", "BP 12", "HP 24", "HP 12", "Notch" }));
    EXPECT_EQ (choices ("model"),
               (juce::StringArray{ "Clean", "Classic", "OTA", "Transistor", "Diode", "Sallen-Key", "8-Pole", "Phaser",
                                   "Chebyshev", "Barberpole", "SVF", "Elliptic", "Shifter", "Butterworth", "Cheby II",
                                   "Flanger", "Barber Flange", "Comb" }));
    EXPECT_EQ (choices ("quality"), (juce::StringArray{ "Draft", "Normal", "Ultra" }));
    EXPECT_EQ (choices ("oversampling"), (juce::StringArray{ "Auto", "Off", "2x", "4x" }));

    // Three bool, nine float and four choice parameters make up all sixteen.
    for (const char* id : { "comp", "adaa", "bdown" })
        EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (processor.apvts.getParameter (id)), nullptr) << id;
    for (const char* id : { "cutoff", "resonance", "drive", "character", "rate", "depth", "shift", "output", "mix" })
        EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (processor.apvts.getParameter (id)), nullptr) << id;
}

TEST (ParameterLayout, SkewedAndSteppedRangesMapAsMusiciansExpect)
{
    ZylAudioProcessor processor;
    auto& cutoff = testutil::parameter (processor, "cutoff");
    auto& rate = testutil::parameter (processor, "rate");
    auto& mix = testutil::parameter (processor, "mix");

    struct Case
    {
        juce::RangedAudioParameter* parameter;
        float normalised;
        float plain;
        float tolerance;
    };
    // Cutoff is skewed so that 0.5 gives 1000 Hz rather than the linear 10010 Hz. Rate uses the
    // same skew over 0.01 to 10 Hz, centred on 0.5 Hz.
    const Case cases[] = {
        { &cutoff, 0.5f, 1000.0f, 0.01f }, { &cutoff, 0.25f, 68.07f, 0.01f }, { &cutoff, 0.75f, 5736.9f, 0.1f },
        { &rate, 0.5f, 0.5f, 1e-5f },      { &rate, 0.25f, 0.0340f, 1e-4f },  { &rate, 0.75f, 2.868f, 1e-3f },
        { &mix, 0.5f, 50.0f, 0.0f },       { &mix, 1.0f, 100.0f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.parameter->convertFrom0to1 (c.normalised), c.plain, c.tolerance)
            << c.parameter->paramID << " at " << c.normalised;

    EXPECT_NEAR (cutoff.getDefaultValue(), 0.5f, 1e-6f);
    // 0.3 Hz sits at (0.3 - 0.01) / 9.99 ≈ 0.029 linearly, and the skew lifts that to about
    // 0.4432.
    EXPECT_NEAR (rate.getDefaultValue(), 0.4432f, 1e-4f);
    EXPECT_FLOAT_EQ (mix.getDefaultValue(), 1.0f);

    // A host value between steps lands on the 0.1 % grid.
    EXPECT_NEAR (mix.convertFrom0to1 (0.333333f), 33.3f, 1e-4f);
}

TEST (ParameterLayout, DefaultsSitWhereHostsShowThem)
{
    ZylAudioProcessor processor;
    struct Case
    {
        const char* id;
        float normalised;
    };
    // A choice default normalises to index / (count - 1): Transistor is 3 of 0 to 17, so 3/17, and
    // "Normal" is 1 of 0 to 2, so 0.5.
    for (const auto& c :
         { Case{ "output", 0.5f }, Case{ "shift", 0.5f }, Case{ "drive", 0.0f }, Case{ "resonance", 0.2f },
           Case{ "mode", 0.0f }, Case{ "model", 3.0f / 17.0f }, Case{ "quality", 0.5f }, Case{ "oversampling", 0.0f },
           Case{ "comp", 1.0f }, Case{ "adaa", 0.0f }, Case{ "bdown", 0.0f } })
        EXPECT_NEAR (testutil::parameter (processor, c.id).getDefaultValue(), c.normalised, 1e-6f) << c.id;

    // A normalised choice value selects the nearest index.
    auto& model = testutil::parameter (processor, "model");
    // 0.2 × 17 = 3.4 rounds to 3, and 0.95 × 17 = 16.15 rounds to 16.
    EXPECT_FLOAT_EQ (model.convertFrom0to1 (0.2f), 3.0f);
    EXPECT_FLOAT_EQ (model.convertFrom0to1 (0.95f), 16.0f);
}
