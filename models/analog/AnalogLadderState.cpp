#include "analog/AnalogLadderState.h"

#include "framework/FilterTypes.h"
#include "framework/MathConstants.h"
#include "framework/Noise.h"
#include "framework/NonFinite.h"
#include "framework/Prewarp.h"
#include "framework/TptOnePole.h"

namespace
{
constexpr int32_t index (FilterModel model) noexcept
{
    return static_cast<int32_t> (model);
}
constexpr int32_t index (FilterMode mode) noexcept
{
    return static_cast<int32_t> (mode);
}
} // namespace

double maxResonanceForModel (int model) noexcept
{
    switch (model)
    {
        case index (FilterModel::clean):
            return 3.997;
        case index (FilterModel::diode):
            return 19.55;
        case index (FilterModel::sallenKey):
            return 2.3;
        case index (FilterModel::eightPole):
            return 2.17;
        default:
            return 4.6;
    }
}

namespace
{
constexpr double characterThreshold = 1.0e-6;

// Taps mixed into the seven responses of the four-pole ladders: binomial differences of the
// ladder input and the stage outputs. Notch is the 24 dB high-pass less the low-pass tap.
double mixByMode (int32_t mode, const LadderOutputs& y) noexcept
{
    switch (mode)
    {
        case index (FilterMode::lp12):
            return y.y2;
        case index (FilterMode::bp24):
            return y.y2 - 2.0 * y.y3 + y.y4;
        case index (FilterMode::bp12):
            return y.y1 - y.y2;
        case index (FilterMode::hp24):
            return y.y0 - 4.0 * y.y1 + 6.0 * y.y2 - 4.0 * y.y3 + y.y4;
        case index (FilterMode::hp12):
            return y.y0 - 2.0 * y.y1 + y.y2;
        case index (FilterMode::notch):
            return y.y0 - 4.0 * y.y1 + 6.0 * y.y2 - 4.0 * y.y3;
        default: // LP 24 and any other value
            return y.y4;
    }
}

// The two-pole cell has its own mix; notch is its high-pass plus its low-pass.
double mixSallenKey (int32_t mode, const LadderOutputs& y) noexcept
{
    switch (mode)
    {
        case index (FilterMode::lp24):
        case index (FilterMode::lp12):
            return y.y2;
        case index (FilterMode::bp24):
        case index (FilterMode::bp12):
            return y.y1 - y.y2;
        case index (FilterMode::hp24):
        case index (FilterMode::hp12):
            return y.y0 - 2.0 * y.y1 + y.y2;
        default: // notch and any other value
            return y.y0 - 2.0 * y.y1 + 2.0 * y.y2;
    }
}
} // namespace

double AnalogLadderState::process (double x) noexcept
{
    const double cutoffHz = cutoff.step (smoothingCoefficient);
    const double smoothedK = resonance.step (smoothingCoefficient);
    const double drive = driveGain.step (smoothingCoefficient);
    const double c = character.step (smoothingCoefficient);

    // The diode ladder peaks at 1/sqrt 2 and the eight-pole at (sqrt 2 - 1) of the tuning: the
    // scaling puts both peaks at the cutoff.
    double tunedHz = cutoffHz;
    if (model == index (FilterModel::diode))
        tunedHz *= 1.4142135623730951;
    else if (model == index (FilterModel::eightPole))
        tunedHz *= 2.414213562373095;

    if (!(tunedHz == prewarpCutoffHz && processingRate == prewarpRateHz))
    {
        prewarpCutoffHz = tunedHz;
        prewarpRateHz = processingRate;
        gain = prewarpedGain (tunedHz, processingRate, prewarpCeiling);
        onePoleGain = onePoleCoefficient (gain);
        onePoleComplement = 1.0 / (1.0 + gain);
    }
    const double g = gain;
    const double G = onePoleGain;
    const double o = onePoleComplement;

    // The cap acts at once while the smoothed gain still glides down after a model change.
    const double ceiling = maxResonanceForModel (model);
    const double k = smoothedK > ceiling ? ceiling : smoothedK;

    // Character: crossfade toward the input with its lows removed and its level envelope (rising
    // four times faster than it falls) subtracted, a touch of the asymmetry of a real input stage.
    if (c > characterThreshold)
    {
        if (!(processingRate == characterRateHz))
        {
            characterRateHz = processingRate;
            characterLowCoefficient = onePoleCoefficient (bilinearGain (8.0, processingRate));
            characterFollowerStep = 40.0 * pi / processingRate;
        }
        TptOnePole low{ characterLow };
        const double lows = low.processLowPass (x, characterLowCoefficient);
        characterLow = low.state;
        const double hp = x - lows;
        const double d = hp - characterFollower;
        characterFollower += characterFollowerStep * (d >= 0.0 ? 2.0 * d : 0.5 * d);
        x = x + c * ((hp - characterFollower) - x);
    }

    x = x * drive;
    if (bassCompensation && model != index (FilterModel::sallenKey))
        x = x * (1.0 + k);
    x = x + nextNoise (noiseSeed);

    switch (model)
    {
        case index (FilterModel::clean):
            return mixByMode (mode, processClean (x, k, G, o));
        case index (FilterModel::classic):
            // Anti-aliasing only where the ladder input is not mixed into the output unfiltered.
            if (adaa && mode != index (FilterMode::hp24) && mode != index (FilterMode::hp12) &&
                mode != index (FilterMode::notch))
                return mixByMode (mode, processClassicAdaa (x, k, g, G, o));
            return mixByMode (mode, processClassic (x, k, G, o));
        case index (FilterModel::ota):
            return mixByMode (mode, processOta (x, k, g));
        case index (FilterModel::diode):
            return processDiode (x, k, G, o).y4;
        case index (FilterModel::sallenKey):
            return mixSallenKey (mode, processSallenKey (x, k, G, o));
        case index (FilterModel::eightPole):
            return processEightPole (x, k, G, o);
        default:
            // "Transistor", and any model value out of range: its ceiling of 4.6 would make the
            // linear core unstable, so an unknown model gets the bounded transistor ladder.
            return mixByMode (mode, processTransistor (x, k, g));
    }
}

// Linear four-pole ladder: y4 = G^4 u + S, so the loop u = x - k y4 solves in closed form.
LadderOutputs AnalogLadderState::processClean (double x, double k, double G, double o) noexcept
{
    const double G2 = G * G;
    const double G4 = G2 * G2;
    const double S = ((stage[0] * o * G + stage[1] * o) * G + stage[2] * o) * G + stage[3] * o;
    const double u = (x - k * S) / (1.0 + k * G4);
    return runLowPassStages (u, u, G);
}

LadderOutputs AnalogLadderState::runLowPassStages (double stageInput, double solvedInput, double G) noexcept
{
    double in = stageInput;
    for (size_t i = 0; i < 4; ++i)
    {
        TptOnePole pole{ stage[i] };
        in = pole.processLowPass (in, G);
        stage[i] = pole.state;
        tap[i] = in;
    }
    if (isNonFinite (tap[3]))
        return silence();
    lastInput = solvedInput;
    return { stageInput, tap[0], tap[1], tap[2], tap[3] };
}

LadderOutputs AnalogLadderState::silence() noexcept
{
    reset();
    return {};
}

void AnalogLadderState::reset() noexcept
{
    stage.fill (0.0);
    tap.fill (0.0);
    lastInput = 0.0;
    adaaPrevious = 0.0;
    characterLow = 0.0;
    characterFollower = 0.0;
}

void AnalogLadderState::applyProcessingRate (double rate, double coefficient) noexcept
{
    restartAtRate (*this, rate, coefficient, cutoff, resonance, driveGain, character);
}
