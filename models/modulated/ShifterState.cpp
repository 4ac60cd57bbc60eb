// Single-sideband frequency shifter: a 90-degree network's outputs rotated by a running phase
// move every component by the same number of hertz; a one-pole pre-filter keeps components
// from being shifted past Nyquist (up) or below zero (down), and the output is fed back through
// a band limiter, so each round trip adds a further partial.
#include "modulated/ShifterState.h"

#include "framework/NonFinite.h"
#include "framework/Phase.h"
#include "framework/Prewarp.h"
#include "framework/TptOnePole.h"

#include <algorithm>
#include <cmath>

// Trapezoidal one-pole low-pass with its corner prewarped at the rate; the callers keep the
// corner within 1 Hz .. 0.47 x rate.
static double onePoleLowPass (double input, double cornerHz, double rate, double& state) noexcept
{
    return tptLowPassStep (input, onePoleCoefficient (bilinearGain (cornerHz, rate)), state);
}

double ShifterState::process (double x) noexcept
{
    const double rate = processingRate;
    const double previousShiftHz = shift.current;
    const double shiftHz = shift.step (smoothingCoefficient);
    const double loopGain = feedback.step (smoothingCoefficient);

    phase = advanceRotationPhase (phase, phaseIncrement (shiftHz, rate));
    const double c = std::cos (phase);
    const double s = std::sin (phase);

    const double t = bandLimiter.process (previousOutput) * loopGain + x;

    // A change of direction restarts the pre-filter from silence, as the dead zone does when the
    // smoothed shift lands in it; one smoothing step can jump the zone (at 48 kHz whenever the
    // target is over 481 Hz away). Carried over, the state of the near-Nyquist low-pass (up to
    // tan(0.47 pi) = 10.6 times the signal) reaches the down-shift high-pass as a slowly decaying
    // step: each flip more than doubles the level, and with feedback the loop runs away.
    if (shiftHz * previousShiftHz < 0.0)
        preFilterState = 0.0;

    double v = t;
    if (shiftHz < -1.0)
    {
        // Down: drop what would fold through 0 Hz.
        const double cornerHz = 0.4 * rate < -shiftHz ? 0.4 * rate : -shiftHz;
        v = t - onePoleLowPass (t, cornerHz, rate, preFilterState);
    }
    else if (shiftHz > 1.0)
    {
        // Up: drop what would be pushed past Nyquist.
        const double cornerHz = std::min (prewarpCeiling * rate, std::max (0.5 * rate - 1.15 * shiftHz, 200.0));
        v = onePoleLowPass (t, cornerHz, rate, preFilterState);
    }
    else
    {
        preFilterState = 0.0;
    }

    const auto quadrature = network.process (v);
    const double y = quadrature.a * c - quadrature.b * s;
    previousOutput = y;

    return silencedIfNonFinite (*this, y);
}

void ShifterState::reset() noexcept
{
    network.resetStates();
    bandLimiter.resetStates();
    previousOutput = 0.0;
    preFilterState = 0.0;
    phase = startPhase;
}

void ShifterState::applyProcessingRate (double rate, double coefficient) noexcept
{
    restartAtRate (*this, rate, coefficient, shift, feedback);
    designTenOctaveNetwork (rate, audioBandCentreHz, network, bandLimiter);
}
