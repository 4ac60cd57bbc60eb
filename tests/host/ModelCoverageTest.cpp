/*
 * Renders each of the 18 models through the hosted plug-in and compares it with a table of the
 * parameters that model reads. For every mode it reads, a model must produce finite, audible
 * output that differs from its input. A probed parameter the model reads must change its output,
 * while any other probe must leave the output equal sample for sample. render loads a fresh
 * instance, applies a fixed scene and then the requested settings, prepares it and streams
 * programme() through it in blocks of 512 samples. The Reads flags, probes and modelReads must
 * stay aligned: row i of modelReads is model i, sent to the host as i/17.
 */
#include "HostedPlugin.h"

#include <cmath>

// Every model through the built bundle: each plays in every mode it reads, responds to every
// parameter it reads, and is bit-for-bit unmoved by every parameter it does not read.
namespace
{
using Signal = std::vector<std::vector<float>>;

// One bit for each optional parameter; models combine them with | and the tests check them with &.
enum Reads : unsigned
{
    cutoff = 1u << 0,
    resonance = 1u << 1,
    drive = 1u << 2,
    character = 1u << 3,
    mode = 1u << 4,
    quality = 1u << 5,
    oversampling = 1u << 6,
    comp = 1u << 7,
    adaa = 1u << 8,
    rate = 1u << 9,
    depth = 1u << 10,
    sweepDown = 1u << 11,
    shift = 1u << 12
};

// A change away from the defaults (normalised host values) for each optional parameter.
struct Probe
{
    Reads flag;
    const char* name;
    float changedValue;
};

// Exactly one probe for each flag. Choice parameters take whole steps, so Mode's 4/6 is index 4 of
// 7.
const Probe probes[] = {
    { cutoff, "Cutoff", 0.5f },
    { resonance, "Resonance", 0.35f },
    { drive, "Drive", 0.5f },
    { character, "Character", 0.7f },
    { mode, "Mode", 4.0f / 6.0f },
    { quality, "Quality", 0.0f },
    { oversampling, "Oversampling", 1.0f },
    { comp, "Bass Compensation", 0.0f },
    { adaa, "ADAA (Classic LP/BP)", 1.0f },
    { rate, "Phaser Rate", 0.8f },
    { depth, "Phaser Depth", 0.2f },
    { sweepDown, "Sweep Down", 1.0f },
    { shift, "Shift", 0.575f },
};

struct ModelReads
{
    const char* name;
    unsigned reads;
};

// The six flags shared by the analog models, combined with each one's extras below.
constexpr unsigned analogCore = cutoff | resonance | drive | character | quality | oversampling;

// What each model listens to, from the processing frame's target rules and each model's design.
const ModelReads modelReads[] = {
    { "Clean", cutoff | resonance | mode | oversampling | comp },
    { "Classic", analogCore | mode | comp | adaa },
    { "OTA", analogCore | mode | comp },
    { "Transistor", analogCore | mode | comp },
    { "Diode", analogCore | comp },
    { "Sallen-Key", analogCore | mode },
    { "8-Pole", analogCore | comp },
    { "Phaser", cutoff | resonance | rate | depth },
    { "Chebyshev", cutoff | resonance },
    { "Barberpole", cutoff | resonance | rate | sweepDown },
    { "SVF", cutoff | resonance | mode | quality | oversampling },
    { "Elliptic", cutoff | resonance },
    { "Shifter", resonance | shift },
    { "Butterworth", cutoff | resonance | mode },
    { "Cheby II", cutoff | resonance },
    { "Flanger", cutoff | resonance | rate | depth },
    { "Barber Flange", cutoff | resonance | rate | sweepDown }, // its rotation replaces the LFO
    { "Comb", cutoff | resonance },
};
// Ties the table to the 18 test instances and to the /17 mapping in render.
static_assert (std::size (modelReads) == 18);

Signal programme()
{
    // 9600 samples at 48 kHz make 18 full blocks of 512 and a final block of 384, so the
    // short-block path runs too.
    constexpr int length = 9600;
    Signal signal (2, std::vector<float> (length));
    juce::Random random (99);
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < length; ++i)
        {
            // A fixed rate and seed 99 make every call return identical samples, which the exact
            // comparisons against programme() and between renders depend on.
            const double t = static_cast<double> (i) / 48000.0;
            signal[ch][i] = static_cast<float> (
                0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t) +
                0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 1500.0 * t) +
                0.15 * std::sin (2.0 * juce::MathConstants<double>::pi * (4000.0 + 700.0 * ch) * t) +
                0.1 * (random.nextDouble() - 0.5));
        }
    return signal;
}

struct Setting
{
    const char* name;
    float normalised;
};

// A fresh instance per render, so that nothing but the settings differs between renders. The
// scene is bright and not oversampled, so that even the eight-pole's solver is audible in it.
Signal render (int model, const std::vector<Setting>& settings)
{
    auto plugin = hosted::load (48000.0, 512);
    hosted::parameterNamed (*plugin, "Model").setValueNotifyingHost (static_cast<float> (model) / 17.0f);
    hosted::parameterNamed (*plugin, "Resonance").setValueNotifyingHost (0.6f);
    hosted::parameterNamed (*plugin, "Cutoff").setValueNotifyingHost (0.8f);
    // Choice 1 of 4 oversampling options (1/3).
    hosted::parameterNamed (*plugin, "Oversampling").setValueNotifyingHost (1.0f / 3.0f);
    // The settings come after the scene, so a probe overrides it: a Cutoff probe of 0.5 replaces
    // the scene's 0.8.
    for (const auto& s : settings)
        hosted::parameterNamed (*plugin, s.name).setValueNotifyingHost (s.normalised);
    // Prepared only after every parameter is set, so the first block already runs with the final
    // settings.
    plugin->prepareToPlay (48000.0, 512);

    // The signal is overwritten block by block with the plug-in's output and returned as the
    // render.
    auto audio = programme();
    juce::MidiBuffer midi;
    const int length = static_cast<int> (audio[0].size());
    for (int start = 0; start < length; start += 512)
    {
        const int size = juce::jmin (512, length - start);
        juce::AudioBuffer<float> buffer (2, size);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, audio[static_cast<size_t> (ch)].data() + start, size);
        plugin->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + size,
                       audio[static_cast<size_t> (ch)].begin() + start);
    }
    plugin->releaseResources();
    return audio;
}

double rms (const Signal& signal)
{
    double sum = 0.0;
    for (const auto& channel : signal)
        for (const float x : channel)
            sum += static_cast<double> (x) * x;
    // The mean square covers every sample of every channel; all channels must be as long as
    // channel 0, which must not be empty.
    return std::sqrt (sum / static_cast<double> (signal.size() * signal[0].size()));
}

bool allFinite (const Signal& signal)
{
    for (const auto& channel : signal)
        for (const float x : channel)
            if (!std::isfinite (x))
                return false;
    return true;
}

class ModelCoverage : public ::testing::TestWithParam<int>
{
};

std::string modelTestName (const ::testing::TestParamInfo<int>& model)
{
    // Keeps only letters and digits, so "Sallen-Key" becomes "SallenKey" and "Cheby II" becomes
    // "ChebyII".
    return juce::String (modelReads[model.param].name)
        .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        .toStdString();
}
} // namespace

TEST_P (ModelCoverage, PlaysInEveryModeItReads)
{
    const int model = GetParam();
    const auto& expected = modelReads[model];
    // A model that reads Mode is rendered in all 7 modes; any other model is rendered once, at
    // mode 0.
    const int modes = (expected.reads & mode) != 0 ? 7 : 1;
    for (int m = 0; m < modes; ++m)
    {
        const auto output = render (model, { { "Mode", static_cast<float> (m) / 6.0f } });
        EXPECT_TRUE (allFinite (output)) << expected.name << " mode " << m;
        EXPECT_GT (rms (output), 1e-3) << expected.name << " mode " << m << " is silent";
        // The whole vectors are compared exactly, so even one changed sample counts as processed.
        EXPECT_NE (output, programme()) << expected.name << " mode " << m << " passes the input unchanged";
    }
}

TEST_P (ModelCoverage, RespondsToWhatItReadsAndIgnoresTheRest)
{
    const int model = GetParam();
    const auto& expected = modelReads[model];
    // The baseline has only the scene's settings; each probe below changes just one parameter away
    // from it.
    const auto baseline = render (model, {});

    for (const auto& probe : probes)
    {
        // Each probe gets its own fresh instance and the same input, so any difference from the
        // baseline comes from that parameter alone.
        const auto changed = render (model, { { probe.name, probe.changedValue } });
        if ((expected.reads & probe.flag) != 0)
            EXPECT_NE (changed, baseline) << expected.name << " does not respond to " << probe.name;
        else
            EXPECT_EQ (changed, baseline)
                << expected.name << " responds to " << probe.name << ", which it does not read";
    }
}

// Range (0, 18) excludes 18, giving model indices 0 to 17.
INSTANTIATE_TEST_SUITE_P (EveryModel, ModelCoverage, ::testing::Range (0, 18), modelTestName);
