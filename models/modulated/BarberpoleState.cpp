// Barber-pole phaser: the input, shifted by a slow single-sideband rotation of a 90-degree
// network's outputs, is mixed half and half with itself, so its notches glide without end.
#include "modulated/BarberpoleState.h"

#include "framework/NonFinite.h"
#include "framework/Phase.h"

#include <cmath>

double BarberpoleState::process (double x) noexcept
{
    const double rate = processingRate;
    const double centre = cutoff.step (smoothingCoefficient);
    const double loopGain = feedback.step (smoothingCoefficient);
    const double shiftHz = shiftRate.step (smoothingCoefficient);

    // A design costs a dozen elliptic evaluations: follow a glide only in 0.2 % steps.
    if (std::abs (centre - designedCutoff) > 0.002 * designedCutoff)
    {
        designedCutoff = centre;
        designTenOctaveNetwork (rate, centre, network, bandLimiter);
    }

    phase = advanceRotationPhase (phase, phaseIncrement (shiftHz, rate) * (down ? -1.0 : 1.0));

    const double t = bandLimiter.process (previousOutput) * loopGain + x;
    const auto quadrature = network.process (t);
    const double y = std::cos (phase) * quadrature.a - std::sin (phase) * quadrature.b;
    previousOutput = y;

    const double out = (y + x) * 0.5;
    return silencedIfNonFinite (*this, out);
}

void BarberpoleState::reset() noexcept
{
    network.resetStates();
    bandLimiter.resetStates();
    previousOutput = 0.0;
    phase = startPhase;
}

void BarberpoleState::applyProcessingRate (double rate, double coefficient) noexcept
{
    restartAtRate (*this, rate, coefficient, feedback, shiftRate, cutoff);
    designedCutoff = cutoff.target;
    designTenOctaveNetwork (rate, cutoff.target, network, bandLimiter);
}
