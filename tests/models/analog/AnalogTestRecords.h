#pragma once

// Shared set-up and closed forms for the analog ladder tests.

#include "analog/AnalogLadderState.h"
#include "framework/MathConstants.h"
#include "framework/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace analog_test
{
enum Model : int32_t
{
    clean = 0,
    classic,
    ota,
    transistor,
    diode,
    sallenKey,
    eightPole
};

inline const char* modelName (int32_t model)
{
    static const char* names[] = { "Clean", "Classic", "OTA", "Transistor", "Diode", "Sallen-Key", "8-Pole" };
    return model >= 0 && model < 7 ? names[model] : "out of range";
}

struct LadderSetup
{
    int32_t model = clean;
    double rate = 192000.0;
    double cutoffHz = 1000.0;
    double k = 0.0;
    int32_t mode = 0;
    int32_t quality = 1;
    bool bassCompensation = false;
    bool adaa = false;
    double drive = 1.0;
    double character = 0.0;
};

// A record prepared as the processor prepares it: targets written, rate set, reset, snapped.
inline AnalogLadderState makeLadder (const LadderSetup& setup)
{
    AnalogLadderState r;
    r.model = setup.model;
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
        case 1:
            numerator = H * H;
            break;
        case 2:
            numerator = H * H * L * L;
            break;
        case 3:
            numerator = H * L;
            break;
        case 4:
            numerator = L * L * L * L;
            break;
        case 5:
            numerator = L * L;
            break;
        case 6:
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
inline std::complex<double> linearLimit (int32_t model, int32_t mode, double f, double fc, double rate, double k)
{
    switch (model)
    {
        case diode:
        {
            const double omega = std::tan (pi * f / rate) / std::tan (pi * std::sqrt (2.0) * fc / rate);
            const auto h = diodeNetworkAt ({ 0.0, omega });
            return h / (1.0 + k * h);
        }
        case sallenKey:
        {
            // v = y1 - y2 = w s / (1 + s)^2 fed back positively: w = x / (1 - k s / (1 + s)^2).
            const double omega = std::tan (pi * f / rate) / std::tan (pi * fc / rate);
            const std::complex<double> s{ 0.0, omega };
            const auto denominator = (1.0 + s) * (1.0 + s) - k * s;
            if (mode <= 1)
                return 1.0 / denominator;
            if (mode <= 3)
                return s / denominator;
            if (mode <= 5)
                return s * s / denominator;
            return (1.0 + s * s) / denominator;
        }
        case eightPole:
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
} // namespace analog_test
