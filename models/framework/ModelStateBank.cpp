#include "framework/ModelStateBank.h"

#include "framework/MathConstants.h"
#include "framework/ModelCatalogue.h"

#include <algorithm>

void ModelStateBank::reserveDelayLines (double largestProcessingRate)
{
    for (auto& record : flangerStates)
        record.reserveDelayLine (largestProcessingRate);
}

namespace
{
template <typename Record>
void applyRate (std::array<Record, ModelStateBank::numChannels>& records, double rate, double coefficient) noexcept
{
    for (auto& record : records)
        record.applyProcessingRate (rate, coefficient);
}

template <typename Record>
void applyRateWithStartPhases (std::array<Record, ModelStateBank::numChannels>& records, double rate,
                               double coefficient) noexcept
{
    // Stereo width for the swept models: the right channel's modulation starts a quarter cycle on.
    records[1].startPhase = halfPi;
    applyRate (records, rate, coefficient);
}

template <typename Record>
void runChannel (Record& record, float* samples, size_t numSamples) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = static_cast<float> (record.process (static_cast<double> (samples[i])));
}

template <typename Record>
void runChannels (std::array<Record, ModelStateBank::numChannels>& records, float* const* channels, size_t numChannels,
                  size_t numSamples) noexcept
{
    for (size_t ch = 0; ch < numChannels; ++ch)
        runChannel (records[ch], channels[ch], numSamples);
}
} // namespace

void ModelStateBank::applyProcessingRate (double rate, double coefficient) noexcept
{
    applyRate (analogStates, rate, coefficient);
    applyRateWithStartPhases (phaserStates, rate, coefficient);
    applyRate (chebyshevStates, rate, coefficient);
    applyRateWithStartPhases (barberpoleStates, rate, coefficient);
    applyRate (svfStates, rate, coefficient);
    applyRate (ellipticStates, rate, coefficient);
    applyRateWithStartPhases (shifterStates, rate, coefficient);
    applyRate (butterworthStates, rate, coefficient);
    applyRate (chebyIIStates, rate, coefficient);
    applyRateWithStartPhases (flangerStates, rate, coefficient);
}

void processModelBlock (ModelStateBank& bank, int channelCount, int model, float* const* channels,
                        size_t numBlockChannels, size_t numSamples) noexcept
{
    if (channelCount < 1 || channels == nullptr)
        return;

    const auto numChannels = std::min (
        { static_cast<size_t> (channelCount), static_cast<size_t> (ModelStateBank::numChannels), numBlockChannels });

    switch (familyForModel (model))
    {
        case ModelFamily::analog:
            runChannels (bank.analogStates, channels, numChannels, numSamples);
            break;
        case ModelFamily::phaser:
            runChannels (bank.phaserStates, channels, numChannels, numSamples);
            break;
        case ModelFamily::chebyshev:
            runChannels (bank.chebyshevStates, channels, numChannels, numSamples);
            break;
        case ModelFamily::barberpole:
            runChannels (bank.barberpoleStates, channels, numChannels, numSamples);
            break;
        case ModelFamily::svf:
            runChannels (bank.svfStates, channels, numChannels, numSamples);
            break;
        case ModelFamily::elliptic:
            runChannels (bank.ellipticStates, channels, numChannels, numSamples);
            break;
        case ModelFamily::shifter:
            runChannels (bank.shifterStates, channels, numChannels, numSamples);
            break;
        case ModelFamily::butterworth:
            runChannels (bank.butterworthStates, channels, numChannels, numSamples);
            break;
        case ModelFamily::chebyII:
            runChannels (bank.chebyIIStates, channels, numChannels, numSamples);
            break;
        case ModelFamily::flanger:
            runChannels (bank.flangerStates, channels, numChannels, numSamples);
            break;
    }
}
