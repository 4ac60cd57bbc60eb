// Six-stage phaser: bilinear (TPT) one-pole all-passes with a common swept corner; the global
// feedback loop is solved in closed form from the stages' linear input/state relation.
#include "modulated/PhaserState.h"

#include "framework/NonFinite.h"
#include "framework/Phase.h"
#include "framework/Prewarp.h"
#include "framework/TptOnePole.h"

#include <cmath>

double PhaserState::process (double x) noexcept
{
    const double rate = processingRate;
    const double centre = cutoff.step (smoothingCoefficient);
    const double loopGain = feedback.step (smoothingCoefficient);
    const double lfoHz = lfoRate.step (smoothingCoefficient);
    const double sweepDepth = depth.step (smoothingCoefficient);

    // The LFO is read before its phase advances, so a reset sample sits exactly at startPhase.
    const double lfo = std::sin (phase);
    phase = advanceLfoPhase (phase, phaseIncrement (lfoHz, rate));

    const double sweptHz = std::exp2 (sweepDepth * lfo * 3.0) * centre;
    const double g = prewarpedGain (sweptHz, rate, prewarpCeiling);
    const double G = onePoleCoefficient (g);
    const double h = 1.0 / (1.0 + g);
    const double a = 2.0 * G - 1.0;

    // Each stage outputs a v + 2h s, so the chain gives a^6 u + S for input u.
    double stateSum = 0.0;
    for (const double s : allpassStates)
        stateSum = stateSum * a + 2.0 * h * s;
    const double a2 = a * a;
    const double a6 = a2 * a2 * a2;
    const double u = (x + loopGain * stateSum) / (1.0 - loopGain * a6);

    double v = u;
    for (auto& s : allpassStates)
        v = tptAllPassStep (v, G, s);

    const double y = (v + u) * 0.5;
    return silencedIfNonFinite (*this, y);
}

void PhaserState::reset() noexcept
{
    allpassStates.fill (0.0);
    phase = startPhase;
}

void PhaserState::applyProcessingRate (double rate, double coefficient) noexcept
{
    restartAtRate (*this, rate, coefficient, cutoff, feedback, lfoRate, depth);
}
