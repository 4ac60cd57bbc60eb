#include "framework/ModelStateBank.h"

#include "framework/MathConstants.h"

#include <algorithm>
#include <type_traits>

namespace
{
// The swept families carry a start phase for their modulation; the others have none.
template <typename Record, typename = void>
struct HasStartPhase : std::false_type
{
};

template <typename Record>
struct HasStartPhase<Record, std::void_t<decltype (Record::startPhase)>> : std::true_type
{
};

template <typename Record>
void runChannel (Record& record, float* samples, size_t numSamples) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = static_cast<float> (record.process (static_cast<double> (samples[i])));
}
} // namespace

void ModelStateBank::reserveDelayLines (double largestProcessingRate)
{
    for (auto& record : flangerStates)
        record.reserveDelayLine (largestProcessingRate);
}

void ModelStateBank::applyProcessingRate (double rate, double coefficient) noexcept
{
    forEachFamily (*this,
                   [&] (auto& records)
                   {
                       using Record = typename std::decay_t<decltype (records)>::value_type;
                       // Stereo width for the swept models: the right channel's modulation starts a
                       // quarter cycle on. Set before the reset, which copies it into the running phase.
                       if constexpr (HasStartPhase<Record>::value)
                           records[1].startPhase = halfPi;
                       for (auto& record : records)
                           record.applyProcessingRate (rate, coefficient);
                   });
}

void processModelBlock (ModelStateBank& bank, int channelCount, int model, float* const* channels,
                        size_t numBlockChannels, size_t numSamples) noexcept
{
    if (channelCount < 1 || channels == nullptr)
        return;

    const auto numChannels = std::min (
        { static_cast<size_t> (channelCount), static_cast<size_t> (ModelStateBank::numChannels), numBlockChannels });

    // The family is chosen once per block; channel 0 runs to the end before channel 1 starts.
    visitFamily (bank, familyForModel (model),
                 [&] (auto& records)
                 {
                     for (size_t ch = 0; ch < numChannels; ++ch)
                         runChannel (records[ch], channels[ch], numSamples);
                 });
}
