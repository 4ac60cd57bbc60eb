#include "ProcessorHarness.h"
#include "SignalMeasure.h"

#include <gtest/gtest.h>

using namespace testutil;

namespace
{
constexpr double rate = 48000.0;

// Gain in dB of the whole plug-in for a sine at -20 dBFS, small enough for the saturating models
// to act as the filters they model.
double gainThroughPluginDb (ZylAudioProcessor& processor, double frequency)
{
    const double level = 0.1;
    const size_t length = 24000;
    std::vector<float> sine (length);
    for (size_t i = 0; i < length; ++i)
        sine[i] =
            static_cast<float> (level * std::sin (2.0 * measure::pi * frequency * static_cast<double> (i) / rate));
    const auto output = run (processor, { sine, sine }, { 512 });
    const std::vector<double> left (output[0].begin(), output[0].end());
    return measure::toDb (measure::amplitudeAt (left, frequency, rate, length / 2) / level);
}
} // namespace

TEST (AudibleResponse, LowPassesKeepTheLowToneAndRemoveTheHighOne)
{
    struct Row
    {
        const char* name;
        int model;
        int mode;
        double passHz;
        double stopHz;
        double stopAtMostDb;
    };
    // Cutoff 1 kHz, default resonance 0.2; the pass tone sits two octaves below, the stop tone three above.
    const Row rows[] = {
        { "Transistor LP 24 (the default patch)", 3, 0, 250.0, 8000.0, -50.0 },
        { "Clean LP 24", 0, 0, 250.0, 8000.0, -50.0 },
        { "Clean HP 24", 0, 4, 8000.0, 125.0, -50.0 },
        { "Classic LP 12", 1, 1, 250.0, 8000.0, -25.0 },
        { "Diode", 4, 0, 250.0, 8000.0, -50.0 },
        { "SVF LP", 10, 0, 250.0, 8000.0, -30.0 },
        { "SVF HP", 10, 4, 8000.0, 125.0, -30.0 },
        { "Butterworth LP", 13, 0, 250.0, 8000.0, -90.0 },
        { "Chebyshev", 8, 0, 250.0, 8000.0, -90.0 },
        { "Elliptic", 11, 0, 250.0, 8000.0, -55.0 },
        { "Cheby II", 14, 0, 250.0, 8000.0, -70.0 },
    };

    for (const auto& row : rows)
    {
        ZylAudioProcessor pass, stop;
        for (auto* p : { &pass, &stop })
        {
            setPlain (*p, "model", static_cast<float> (row.model));
            setPlain (*p, "mode", static_cast<float> (row.mode));
            prepare (*p, rate, 512);
        }
        EXPECT_NEAR (gainThroughPluginDb (pass, row.passHz), 0.0, 6.0) << row.name;
        EXPECT_LT (gainThroughPluginDb (stop, row.stopHz), row.stopAtMostDb) << row.name;
    }
}

TEST (AudibleResponse, MixBlendsTheDelayedDryWithTheFilteredSignal)
{
    // In the Butterworth's stop band the filtered part is silent, so what remains is the dry share.
    for (const float mix : { 0.0f, 25.0f, 50.0f, 90.0f, 100.0f })
    {
        ZylAudioProcessor processor;
        setPlain (processor, "model", static_cast<float> (FilterModel::butterworth));
        setPlain (processor, "mix", mix);
        prepare (processor, rate, 512);
        const double expected = 1.0 - mix / 100.0;
        const double measured = measure::fromDb (gainThroughPluginDb (processor, 8000.0));
        EXPECT_NEAR (measured, expected, 1e-3) << "mix " << mix;
    }
}
