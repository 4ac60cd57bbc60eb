// Flanger, barber-pole flanger and static comb: a feedback comb read from a power-of-two ring
// with Catmull-Rom interpolation; the barber path rotates the delayed signal through a
// 90-degree network (single-sideband shift) and band-limits it before it is fed back.
#include "modulated/FlangerState.h"

#include "framework/NonFinite.h"
#include "framework/Phase.h"

#include <algorithm>
#include <cmath>

size_t FlangerState::delayLineLengthFor (double rateHz) noexcept
{
    const auto needed = static_cast<size_t> (0.06 * rateHz) + 8;
    size_t length = 1024;
    while (length < needed)
        length *= 2;
    return length;
}

double FlangerState::process (double x) noexcept
{
    // A record that has never been given a rate has no ring to read: stay silent rather than
    // index past an empty vector.
    if (indexMask >= delayLine.size())
        return 0.0;

    const double rate = processingRate;
    const double notchHz = cutoff.step (smoothingCoefficient);
    const double loopGain = feedback.step (smoothingCoefficient);
    const double rateHz = lfoRate.step (smoothingCoefficient);
    const double sweepDepth = depth.step (smoothingCoefficient);

    // Half a period of the first notch: x + x delayed by d cancels at the cutoff.
    double delaySamples = rate / (notchHz * 2.0);

    if (!barber)
    {
        lfoPhase = advanceLfoPhase (lfoPhase, phaseIncrement (rateHz, rate));
        delaySamples = std::exp2 (std::sin (lfoPhase) * sweepDepth) * delaySamples;
    }

    const double limit = rate * 0.06 - 4.0;
    if (delaySamples > limit)
        delaySamples = limit;
    else if (delaySamples < 3.0)
        delaySamples = 3.0;

    // A NaN control survives the clamp; converting it to an index would be undefined.
    if (isNonFinite (delaySamples))
    {
        reset();
        return 0.0;
    }

    const uint64_t writeIndex = writeCounter & indexMask;
    const double position = static_cast<double> (writeIndex) - delaySamples;
    const auto whole = static_cast<int64_t> (static_cast<int32_t> (std::floor (position)));
    const double fraction = position - static_cast<double> (whole);

    // Two's-complement masking wraps negative indices to the far end of the ring.
    const auto tap = [this] (int64_t index) noexcept { return delayLine[static_cast<uint64_t> (index) & indexMask]; };
    const double y0 = tap (whole - 1);
    const double y1 = tap (whole);
    const double y2 = tap (whole + 1);
    const double y3 = tap (whole + 2);

    // Catmull-Rom cubic through the four taps: a3 t^3 + a2 t^2 + a1 t + y1 at the fraction t past y1.
    const double a2 = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
    const double a3 = 1.5 * (y1 - y2) + 0.5 * (y3 - y0);
    const double a1 = 0.5 * (y2 - y0);
    const double delayed = ((a2 + a3 * fraction) * fraction + a1) * fraction + y1;
    double heard = delayed;
    double fedBack = delayed;

    if (barber)
    {
        barberPhase = advanceRotationPhase (barberPhase, phaseIncrement (rateHz, rate) * (down ? -1.0 : 1.0));

        const auto quadrature = network.process (delayed);
        heard = std::cos (barberPhase) * quadrature.a - std::sin (barberPhase) * quadrature.b;
        fedBack = bandLimiter.process (heard);
    }

    const double written = loopGain * fedBack + x;
    delayLine[writeIndex] = written;
    ++writeCounter;

    const double y = (written + heard) * 0.5;
    return silencedIfNonFinite (*this, y);
}

void FlangerState::reset() noexcept
{
    std::fill (delayLine.begin(), delayLine.end(), 0.0);
    writeCounter = 0;
    network.resetStates();
    bandLimiter.resetStates();
    lfoPhase = startPhase;
    barberPhase = startPhase;
}

void FlangerState::reserveDelayLine (double rateHz)
{
    delayLine.reserve (delayLineLengthFor (rateHz));
}

void FlangerState::applyProcessingRate (double rate, double coefficient) noexcept
{
    // Within the reserved capacity assign() fills in place and does not allocate.
    const auto length = delayLineLengthFor (rate);
    delayLine.assign (length, 0.0);
    indexMask = static_cast<uint64_t> (length - 1);

    designTenOctaveNetwork (rate, audioBandCentreHz, network, bandLimiter);
    restartAtRate (*this, rate, coefficient, cutoff, feedback, lfoRate, depth);
}
