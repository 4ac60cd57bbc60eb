// Transcendental calls per sample of each analog core. This binary links the models with the
// libm entry points wrapped (-Wl,--wrap), so the models themselves carry no hooks.

#include "AnalogTestRecords.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
struct MathCalls
{
    long tan = 0, tanh = 0, exp = 0, log1p = 0, asinh = 0;
};
MathCalls calls;
} // namespace

extern "C"
{
    double __real_tan (double);
    double __real_tanh (double);
    double __real_exp (double);
    double __real_log1p (double);
    double __real_asinh (double);
    double __wrap_tan (double x)
    {
        ++calls.tan;
        return __real_tan (x);
    }
    double __wrap_tanh (double x)
    {
        ++calls.tanh;
        return __real_tanh (x);
    }
    double __wrap_exp (double x)
    {
        ++calls.exp;
        return __real_exp (x);
    }
    double __wrap_log1p (double x)
    {
        ++calls.log1p;
        return __real_log1p (x);
    }
    double __wrap_asinh (double x)
    {
        ++calls.asinh;
        return __real_asinh (x);
    }
}

using namespace analog_test;

namespace
{
// The benchmark's scene: 192 kHz, a bright two-note tone, resonance at 0.9 of the ceiling,
// drive +12 dB, bass compensation on, LP 24, cutoff steady at 1 kHz.
LadderSetup benchScene (int32_t model, int32_t quality, bool adaaOn)
{
    LadderSetup setup;
    setup.model = model;
    setup.rate = 192000.0;
    setup.cutoffHz = 1000.0;
    setup.k = 0.9 * maxResonanceForModel (model);
    setup.quality = quality;
    setup.adaa = adaaOn;
    setup.bassCompensation = true;
    setup.drive = model == clean ? 1.0 : std::pow (10.0, 12.0 / 20.0);
    return setup;
}

struct PerSample
{
    double tan, tanh, exp, log1p, asinh;
};

PerSample countPerSample (AnalogLadderState& r, const std::vector<double>& signal)
{
    calls = {};
    double sink = 0.0;
    for (const double x : signal)
        sink += r.process (x);
    EXPECT_TRUE (std::isfinite (sink));
    const double n = static_cast<double> (signal.size());
    return { calls.tan / n, calls.tanh / n, calls.exp / n, calls.log1p / n, calls.asinh / n };
}
} // namespace

TEST (AnalogCallCount, TranscendentalCallsPerSampleOnATypicalSignal)
{
    const auto signal = musicalSignal (192000.0, 0.5, 192000);
    const std::vector<double> warmUp (signal.begin(), signal.begin() + 19200);
    struct Row
    {
        int32_t model;
        bool adaa;
        int32_t quality;
        double exactTanh; // -1 where Newton's early exits make it signal-dependent
        double exactAsinh;
    };
    const Row rows[] = {
        { clean, false, 0, 0, 0 },       { clean, false, 1, 0, 0 },       { clean, false, 2, 0, 0 },
        { classic, false, 0, 1, 0 },     { classic, false, 1, -1, 0 },    { classic, false, 2, -1, 0 },
        { classic, true, 0, -1, 0 },     { classic, true, 1, -1, 0 },     { classic, true, 2, -1, 0 },
        { ota, false, 0, 8, 0 },         { ota, false, 1, -1, 0 },        { ota, false, 2, -1, 0 },
        { transistor, false, 0, 10, 0 }, { transistor, false, 1, -1, 0 }, { transistor, false, 2, -1, 0 },
        { diode, false, 0, 1, 0 },       { diode, false, 1, -1, 0 },      { diode, false, 2, -1, 0 },
        { sallenKey, false, 0, 0, 1 },   { sallenKey, false, 1, 0, -1 },  { sallenKey, false, 2, 0, -1 },
        { eightPole, false, 0, 1, 0 },   { eightPole, false, 1, -1, 0 },  { eightPole, false, 2, -1, 0 },
    };
    for (const auto& row : rows)
    {
        auto r = makeLadder (benchScene (row.model, row.quality, row.adaa));
        countPerSample (r, warmUp);
        const auto perSample = countPerSample (r, signal);
        std::printf ("[calls] %-10s%s quality %d: tan %.3f tanh %.3f exp %.3f log1p %.3f asinh %.3f per sample\n",
                     modelName (row.model), row.adaa ? " adaa" : "     ", row.quality, perSample.tan, perSample.tanh,
                     perSample.exp, perSample.log1p, perSample.asinh);

        // A steady cutoff costs no tangent: g is recomputed only when the smoothed cutoff moves.
        EXPECT_EQ (perSample.tan, 0.0) << modelName (row.model);
        // Exact where no Newton loop runs: -1 marks the rows whose count depends on early exits.
        EXPECT_EQ (row.exactTanh < 0.0 ? -1.0 : perSample.tanh, row.exactTanh)
            << modelName (row.model) << " quality " << row.quality;
        EXPECT_EQ (row.exactAsinh < 0.0 ? -1.0 : perSample.asinh, row.exactAsinh)
            << modelName (row.model) << " quality " << row.quality;

        // The Newton loops stay within their budgets: the scalar loops one call per iteration plus
        // the final one, the refined ladders four (OTA) or five (transistor) per iteration on top
        // of the draft's count.
        // (The anti-aliased path iterates once even in draft.)
        const double scalarBudget = row.quality == 0 ? (row.adaa ? 2.0 : 1.0) : row.quality == 1 ? 5.0 : 17.0;
        const double refinements = row.quality == 0 ? 0.0 : row.quality == 1 ? 2.0 : 8.0;
        double budget = scalarBudget;
        if (row.model == ota)
            budget = 8.0 + 4.0 * refinements;
        if (row.model == transistor)
            budget = 10.0 + 5.0 * refinements;
        EXPECT_LE (perSample.tanh + perSample.asinh, budget) << modelName (row.model) << " quality " << row.quality;
    }

    // While the cutoff glides, one tangent per sample (and one more with the character stage,
    // only when the rate changes).
    auto r = makeLadder (benchScene (classic, 0, false));
    r.character.target = 0.5;
    r.cutoff.target = 3000.0;
    const std::vector<double> glide (signal.begin(), signal.begin() + 1000);
    const auto gliding = countPerSample (r, glide);
    EXPECT_EQ (gliding.tan, 1.0 + 1.0 / 1000.0);
}
