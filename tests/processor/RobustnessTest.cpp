/*
 * Drives every filter model at four sample rates through each mode, quality and oversampling
 * factor it reads. Each setting gets seven kinds of hostile input in a row and then a two-tone
 * signal. After the stresses the output must be finite, free of subnormals and below a peak bound,
 * and after the tones some signal must come through again. readsFor trims the sweep to the
 * settings a model's family reads, and inspect folds every checked block into one Outcome.
 */
#include "ProcessorHarness.h"

#include "framework/ModelCatalogue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace testutil;

namespace
{
enum class Stress
{
    silence,
    denormals,
    fullScaleNoise,
    hotNoise,
    dc,
    nan,
    infinity
};

// Played in this order, so each stress starts from the state the previous one left behind,
// including infinity right after NaN.
constexpr Stress allStresses[] = { Stress::silence, Stress::denormals, Stress::fullScaleNoise, Stress::hotNoise,
                                   Stress::dc,      Stress::nan,       Stress::infinity };

float stressSample (Stress stress, int i, juce::Random& random)
{
    switch (stress)
    {
        case Stress::silence:
            return 0.0f;
        case Stress::denormals:
            // A quarter of FLT_MIN is subnormal, and its sign alternates from sample to sample.
            return (i % 2 == 0 ? 1.0f : -1.0f) * FLT_MIN * 0.25f;
        case Stress::fullScaleNoise:
            return random.nextFloat() * 2.0f - 1.0f;
        case Stress::hotNoise: // +24 dBFS
            return 16.0f * (random.nextFloat() * 2.0f - 1.0f);
        case Stress::dc:
            return 1.0f;
        case Stress::nan:
            // Every fifth sample is NaN and the rest are 0.5.
            return i % 5 == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.5f;
        case Stress::infinity:
            // Every seventh sample is an infinity, positive at even indices and negative at odd
            // ones, with -0.5 between.
            return i % 7 == 0 ? (i % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity() : -0.5f;
    }
    // Reached only by a value outside the listed enumerators.
    return 0.0f;
}

// Which settings a model reads, so the sweep covers each one without repeating identical runs.
struct Reads
{
    bool mode;
    bool quality;
};

Reads readsFor (int model)
{
    // Mode is read by the analog, svf and butterworth families, quality only by analog and svf.
    // The sweep gives 7 modes and 3 qualities only to models that read them.
    const auto family = familyForModel (model);
    return { family == ModelFamily::analog || family == ModelFamily::svf || family == ModelFamily::butterworth,
             family == ModelFamily::analog || family == ModelFamily::svf };
}

struct Outcome
{
    // Starts finite, without subnormals and at zero peak. Inspect moves each field only one way,
    // so an Outcome sums up every block passed to it.
    bool finite = true;
    bool subnormal = false;
    float peak = 0.0f;
};

void inspect (const juce::AudioBuffer<float>& buffer, Outcome& outcome)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = buffer.getSample (ch, i);
            outcome.finite = outcome.finite && std::isfinite (x);
            // A non-zero value below FLT_MIN in magnitude is subnormal; exact zero is allowed.
            outcome.subnormal = outcome.subnormal || (x != 0.0f && std::abs (x) < FLT_MIN);
            outcome.peak = std::max (outcome.peak, std::abs (x));
        }
}
} // namespace

TEST (Robustness, EveryModelModeQualityAndFactorSurvivesHostileInputAndRecovers)
{
    for (const double rate : { 8000.0, 44100.0, 96000.0, 384000.0 })
        for (int model = 0; model < numFilterModels; ++model)
        {
            // One processor per rate and model plays every setting in turn, so filter state also
            // carries from one setting into the next.
            ZylAudioProcessor processor;
            setPlain (processor, "model", static_cast<float> (model));
            setPlain (processor, "resonance", 0.95f);
            setPlain (processor, "drive", 24.0f);
            setPlain (processor, "character", 0.5f);
            setPlain (processor, "depth", 1.0f);
            setPlain (processor, "rate", 10.0f);
            setPlain (processor, "shift", 700.0f);
            prepare (processor, rate, 128);

            const auto reads = readsFor (model);
            // A fixed seed makes the noise, and so any failure, repeat from run to run.
            juce::Random random (5);
            juce::MidiBuffer midi;
            const int modes = reads.mode ? 7 : 1;
            const int qualities = reads.quality ? 3 : 1;
            // Only oversampled models get all four factors; the others run once with factor 0.
            const int factors = modelIsOversampled (model) ? 4 : 1;

            // Each setting at a mid cutoff and near the top of the range, where the solvers work hardest.
            for (const float cutoff : { 1000.0f, 18000.0f })
                for (int mode = 0; mode < modes; ++mode)
                    for (int quality = 0; quality < qualities; ++quality)
                        for (int factor = 0; factor < factors; ++factor)
                        {
                            // At 8000 Hz the Nyquist limit is 4000 Hz, so there the 18000 Hz
                            // cutoff lies above it.
                            setPlain (processor, "cutoff", cutoff);
                            setPlain (processor, "mode", static_cast<float> (mode));
                            setPlain (processor, "quality", static_cast<float> (quality));
                            setPlain (processor, "oversampling", static_cast<float> (factor));
                            const auto where = std::string (modelCatalogue[static_cast<size_t> (model)].name) + " at " +
                                               std::to_string (static_cast<int> (rate)) + " Hz, cutoff " +
                                               std::to_string (static_cast<int> (cutoff)) + " Hz, mode " +
                                               std::to_string (mode) + ", quality " + std::to_string (quality) +
                                               ", oversampling " + std::to_string (factor);

                            Outcome outcome;
                            for (const auto stress : allStresses)
                            {
                                // Each stress is a 96-sample stereo block, shorter than the
                                // prepared 128.
                                juce::AudioBuffer<float> buffer (2, 96);
                                for (int ch = 0; ch < 2; ++ch)
                                    for (int i = 0; i < 96; ++i)
                                        buffer.setSample (ch, i, stressSample (stress, i, random));
                                processor.processBlock (buffer, midi);
                                inspect (buffer, outcome);
                            }
                            ASSERT_TRUE (outcome.finite) << where;
                            ASSERT_FALSE (outcome.subnormal) << where;
                            // The loudest stable path is a driven ladder's high-pass, which passes the input
                            // times drive times 1 + k unsaturated: 16 x 15.8 x 5.4, about 1400. A runaway goes
                            // on far beyond.
                            ASSERT_LT (outcome.peak, 1.0e4f) << where;

                            // Programme material afterwards is heard again, at a cutoff inside the host's band: a
                            // low and a high tone, so that some of it lies in every response's pass band.
                            setPlain (processor, "cutoff", 1000.0f);
                            juce::AudioBuffer<float> tone (2, 2048);
                            for (int ch = 0; ch < 2; ++ch)
                                for (int i = 0; i < 2048; ++i)
                                {
                                    // Even at 8000 Hz the 3000 Hz tone stays below the 4000 Hz
                                    // Nyquist limit.
                                    const double t = 2.0 * juce::MathConstants<double>::pi * i / rate;
                                    tone.setSample (
                                        ch, i,
                                        static_cast<float> (0.3 * std::sin (440.0 * t) + 0.3 * std::sin (3000.0 * t)));
                                }
                            processor.processBlock (tone, midi);
                            Outcome recovered;
                            inspect (tone, recovered);
                            ASSERT_TRUE (recovered.finite) << where;
                            // RMS is taken over samples 1024 to 2047, so the processor has had
                            // 1024 samples to recover before it is judged.
                            ASSERT_GT (tone.getRMSLevel (0, 1024, 1024), 1e-3f) << where << " stayed silent";
                        }
        }
}
