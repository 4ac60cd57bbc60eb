#pragma once

// Shared set-up and closed forms for the analog ladder tests.

#include "analog/AnalogLadderState.h"
#include "framework/FilterTypes.h"
#include "framework/MathConstants.h"
#include "framework/ModelCatalogue.h"
#include "framework/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace analog_test
{
constexpr int32_t index (FilterModel model) noexcept
{
    return static_cast<int32_t> (model);
}
constexpr int32_t index (FilterMode mode) noexcept
{
    return static_cast<int32_t> (mode);
}
constexpr int32_t index (SolverQuality quality) noexcept
{
    return static_cast<int32_t> (quality);
}

// The models that the analog record serves, in choice order, as the catalogue lists them.
inline std::vector<FilterModel> analogModels()
{
    std::vector<FilterModel> models;
    for (int model = 0; model < numFilterModels; ++model)
        if (familyForModel (model) == ModelFamily::analog)
            models.push_back (static_cast<FilterModel> (model));
    return models;
}

inline const char* modelName (int32_t model)
{
    return isKnownModel (model) ? modelCatalogue[static_cast<size_t> (model)].name : "out of range";
}

constexpr int32_t everyQuality[] = { index (SolverQuality::draft), index (SolverQuality::normal),
                                     index (SolverQuality::ultra) };

struct LadderSetup
{
    FilterModel model = FilterModel::clean;
    double rate = 192000.0;
    double cutoffHz = 1000.0;
    double k = 0.0;
    int32_t mode = index (FilterMode::lp24);
    int32_t quality = index (SolverQuality::normal);
    bool bassCompensation = false;
    bool adaa = false;
    double drive = 1.0;
    double character = 0.0;
};

// A record prepared as the processor prepares it: targets written, rate set, reset, snapped.
inline AnalogLadderState makeLadder (const LadderSetup& setup)
{
    AnalogLadderState r;
    r.model = index (setup.model);
    r.quality = setup.quality;
    r.mode = setup.mode;
    r.bassCompensation = setup.bassCompensation;
    r.adaa = setup.adaa;
    r.cutoff.target = setup.cutoffHz;
    r.resonance.target = setup.k;
    r.driveGain.target = setup.drive;
    r.character.target = setup.character;
    r.applyProcessingRate (setup.rate, smoothingCoefficientFor (setup.rate));
    return r;
}

// The sixteen values reset zeroes: stage states, taps, the solved input of the last sample, the
// anti-aliased path's last point and the character stage's two states.
inline std::array<double, 16> memoryOf (const AnalogLadderState& r)
{
    std::array<double, 16> memory{};
    std::copy (r.stage.begin(), r.stage.end(), memory.begin());
    std::copy (r.tap.begin(), r.tap.end(), memory.begin() + 8);
    memory[12] = r.lastInput;
    memory[13] = r.adaaPrevious;
    memory[14] = r.characterLow;
    memory[15] = r.characterFollower;
    return memory;
}

// The noise values the record will add to its next samples, drawn from a copy of its seed.
inline std::vector<double> upcomingNoise (const AnalogLadderState& r, size_t count)
{
    uint32_t seed = r.noiseSeed;
    std::vector<double> values (count);
    for (auto& v : values)
        v = nextNoise (seed);
    return values;
}

inline std::vector<double> run (AnalogLadderState& r, const std::vector<double>& input)
{
    std::vector<double> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = r.process (input[i]);
    return out;
}

// Response of a linear system without the record's noise: the record's output for the input
// less the output of an identical record for silence (the noise passes both alike).
inline std::vector<double> noiseFreeResponse (const LadderSetup& setup, const std::vector<double>& input)
{
    auto driven = makeLadder (setup);
    auto idle = makeLadder (setup);
    std::vector<double> out (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        out[i] = driven.process (input[i]) - idle.process (0.0);
    return out;
}

inline std::vector<double> sine (double frequencyHz, double rateHz, double amplitude, size_t count)
{
    std::vector<double> s (count);
    for (size_t i = 0; i < count; ++i)
        s[i] = amplitude * std::sin (2.0 * pi * frequencyHz * static_cast<double> (i) / rateHz);
    return s;
}

// A bright musical test tone: a 110 Hz sawtooth-like sum of twelve harmonics plus a fifth above.
inline std::vector<double> musicalSignal (double rateHz, double amplitude, size_t count)
{
    std::vector<double> s (count, 0.0);
    for (size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double> (i) / rateHz;
        double v = 0.0;
        for (int h = 1; h <= 12; ++h)
            v += std::sin (2.0 * pi * 110.0 * h * t) / h + 0.5 * std::sin (2.0 * pi * 165.0 * h * t) / h;
        s[i] = amplitude * v / 2.5;
    }
    return s;
}

// Bilinear one-pole 1 / (1 + s) seen at the frequency f when tuned (prewarped) to fc.
inline std::complex<double> onePoleAt (double frequencyHz, double tunedHz, double rateHz)
{
    const double omega = std::tan (pi * frequencyHz / rateHz) / std::tan (pi * tunedHz / rateHz);
    return 1.0 / std::complex<double> (1.0, omega);
}

// Linear four-pole ladder with feedback k, response of each mode as a function of the one-pole
// response H: the mode's numerator over 1 + k H^4.
inline std::complex<double> linearLadderResponse (int32_t mode, std::complex<double> H, double k)
{
    const std::complex<double> L = 1.0 - H; // the stage's high-pass
    std::complex<double> numerator;
    switch (mode)
    {
        case index (FilterMode::lp12):
            numerator = H * H;
            break;
        case index (FilterMode::bp24):
            numerator = H * H * L * L;
            break;
        case index (FilterMode::bp12):
            numerator = H * L;
            break;
        case index (FilterMode::hp24):
            numerator = L * L * L * L;
            break;
        case index (FilterMode::hp12):
            numerator = L * L;
            break;
        case index (FilterMode::notch):
            numerator = L * L * L * L - H * H * H * H;
            break;
        default:
            numerator = H * H * H * H;
            break;
    }
    return numerator / (1.0 + k * H * H * H * H);
}

// Diode network's transfer from T to y4 at s = j omega: the stages y_i (1 + s) = in_i with
// in = (T + y2, (y1 + y3) / 2, (y2 + y4) / 2, y3 / 2), solved by elimination for T = 1.
inline std::complex<double> diodeNetworkAt (std::complex<double> s)
{
    const std::complex<double> p = 1.0 + s;
    std::complex<double> a[4][5] = {
        { p, -1.0, 0.0, 0.0, 1.0 }, { -0.5, p, -0.5, 0.0, 0.0 }, { 0.0, -0.5, p, -0.5, 0.0 }, { 0.0, 0.0, -0.5, p, 0.0 }
    };
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
        {
            const auto factor = a[j][i] / a[i][i];
            for (int c = i; c < 5; ++c)
                a[j][c] -= factor * a[i][c];
        }
    std::complex<double> y[4];
    for (int i = 3; i >= 0; --i)
    {
        auto sum = a[i][4];
        for (int c = i + 1; c < 4; ++c)
            sum -= a[i][c] * y[c];
        y[i] = sum / a[i][i];
    }
    return y[3];
}

// Linear limit of each core at frequency f: the topology's transfer function with every
// saturator replaced by its unit slope at the origin.
inline std::complex<double> linearLimit (FilterModel model, int32_t mode, double f, double fc, double rate, double k)
{
    switch (index (model))
    {
        case index (FilterModel::diode):
        {
            const double omega = std::tan (pi * f / rate) / std::tan (pi * std::sqrt (2.0) * fc / rate);
            const auto h = diodeNetworkAt ({ 0.0, omega });
            return h / (1.0 + k * h);
        }
        case index (FilterModel::sallenKey):
        {
            // v = y1 - y2 = w s / (1 + s)^2 fed back positively: w = x / (1 - k s / (1 + s)^2). The
            // two-pole mixes: low-pass 1, band-pass s, high-pass s^2, notch 1 + s^2, over (1 + s)^2.
            const double omega = std::tan (pi * f / rate) / std::tan (pi * fc / rate);
            const std::complex<double> s{ 0.0, omega };
            const auto denominator = (1.0 + s) * (1.0 + s) - k * s;
            if (mode <= index (FilterMode::lp12))
                return 1.0 / denominator;
            if (mode <= index (FilterMode::bp12))
                return s / denominator;
            if (mode <= index (FilterMode::hp12))
                return s * s / denominator;
            return (1.0 + s * s) / denominator;
        }
        case index (FilterModel::eightPole):
        {
            const auto h = onePoleAt (f, (1.0 + std::sqrt (2.0)) * fc, rate);
            const auto h8 = std::pow (h, 8);
            return h8 / (1.0 + k * h8);
        }
        default:
            return linearLadderResponse (mode, onePoleAt (f, fc, rate), k);
    }
}

// Frequency of a periodic (or exponentially growing or decaying) oscillation from its upward zero
// crossings, located by linear interpolation; 0 when there are fewer than two.
inline double zeroCrossingFrequency (const std::vector<double>& signal, double rateHz)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < signal.size(); ++i)
        if (signal[i - 1] < 0.0 && signal[i] >= 0.0)
        {
            const double at = static_cast<double> (i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]);
            if (crossings == 0)
                first = at;
            last = at;
            ++crossings;
        }
    return crossings < 2 ? 0.0 : rateHz * (crossings - 1) / (last - first);
}

// Root of a continuous increasing function on [lo, hi] by bisection to the last bit.
template <typename F>
double bisect (F&& f, double lo, double hi)
{
    for (int i = 0; i < 200; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        if (f (mid) > 0.0)
            hi = mid;
        else
            lo = mid;
    }
    return 0.5 * (lo + hi);
}
// The fixture where the prewarped gain of the tuning is 1 (a quarter of 48 kHz, after the model's
// cutoff scaling): G = o = 1/2, so a one-pole from rest passes half its input and the first
// samples follow from the loop equations by hand.
inline LadderSetup unitGainFixture (FilterModel model, double k, int32_t quality, bool adaaOn = false)
{
    LadderSetup setup;
    setup.model = model;
    setup.rate = 48000.0;
    setup.cutoffHz = 12000.0;
    if (model == FilterModel::diode)
        setup.cutoffHz = 12000.0 / std::sqrt (2.0);
    if (model == FilterModel::eightPole)
        setup.cutoffHz = 12000.0 / (1.0 + std::sqrt (2.0));
    setup.k = k;
    setup.quality = quality;
    setup.adaa = adaaOn;
    return setup;
}

// What Newton's method on the four stage equations of the OTA or transistor ladder gives.
struct LadderNewtonRun
{
    std::array<double, 4> y{};                // the refined stage outputs
    std::vector<double> largestCorrections{}; // per iteration, the largest |correction|
};

// Newton's method on the stage equations yi = si + g phi_i with u = x - k y4 substituted, written
// densely: the Jacobian by hand, solved by Gaussian elimination with pivoting. phi_i is
// tanh(y(i-1) - yi) for the OTA, tanh(y(i-1)) - tanh(yi) for the transistor, y0 = u. Ends after
// the iteration whose largest correction is below tolerance, or after maxIterations.
inline LadderNewtonRun denseLadderNewton (bool transistorStages, const std::array<double, 4>& s, double g, double x,
                                          double k, const std::array<double, 4>& start, int maxIterations,
                                          double tolerance)
{
    const auto sech2 = [] (double z) { return 1.0 - std::tanh (z) * std::tanh (z); };
    LadderNewtonRun run;
    run.y = start;
    auto& y = run.y;
    for (int iteration = 0; iteration < maxIterations; ++iteration)
    {
        const double u = x - k * y[3];
        double J[4][5]{};
        for (size_t i = 0; i < 4; ++i)
        {
            const double previous = i == 0 ? u : y[i - 1];
            const double own = y[i];
            double phi, dOwn, dPrevious;
            if (transistorStages)
            {
                phi = std::tanh (previous) - std::tanh (own);
                dOwn = -sech2 (own);
                dPrevious = sech2 (previous);
            }
            else
            {
                phi = std::tanh (previous - own);
                dOwn = -sech2 (previous - own);
                dPrevious = sech2 (previous - own);
            }
            J[i][i] = g * dOwn - 1.0;
            if (i == 0)
                J[0][3] += g * dPrevious * -k; // du/dy4 = -k
            else
                J[i][i - 1] = g * dPrevious;
            J[i][4] = -(s[i] + g * phi - own);
        }
        for (size_t c = 0; c < 4; ++c)
        {
            size_t pivot = c;
            for (size_t row = c + 1; row < 4; ++row)
                if (std::abs (J[row][c]) > std::abs (J[pivot][c]))
                    pivot = row;
            for (size_t col = 0; col < 5; ++col)
                std::swap (J[c][col], J[pivot][col]);
            for (size_t row = c + 1; row < 4; ++row)
            {
                const double factor = J[row][c] / J[c][c];
                for (size_t col = c; col < 5; ++col)
                    J[row][col] -= factor * J[c][col];
            }
        }
        std::array<double, 4> d{};
        for (size_t i = 4; i-- > 0;)
        {
            double sum = J[i][4];
            for (size_t col = i + 1; col < 4; ++col)
                sum -= J[i][col] * d[col];
            d[i] = sum / J[i][i];
        }
        double largest = 0.0;
        for (size_t i = 0; i < 4; ++i)
        {
            y[i] += d[i];
            largest = std::max (largest, std::abs (d[i]));
        }
        run.largestCorrections.push_back (largest);
        if (largest < tolerance)
            break;
    }
    return run;
}

// The explicit update that ends an OTA or transistor sample: stage i moves from si by
// ei = g phi_i(Y(i-1), yi), its new output Yi = si + ei, with Y0 = u and yi the solved outputs.
inline std::array<double, 4> explicitLadderUpdate (bool transistorStages, const std::array<double, 4>& s, double g,
                                                   double u, const std::array<double, 4>& y)
{
    std::array<double, 4> Y{};
    double previous = u;
    for (size_t i = 0; i < 4; ++i)
    {
        const double e =
            transistorStages ? g * (std::tanh (previous) - std::tanh (y[i])) : g * std::tanh (previous - y[i]);
        Y[i] = s[i] + e;
        previous = Y[i];
    }
    return Y;
}
} // namespace analog_test
