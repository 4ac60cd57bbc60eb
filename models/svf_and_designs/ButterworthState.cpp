/*
 * Runs one sample through four state-variable sections in series, all sharing one gain prewarped
 * at the smoothed cutoff. The smoothed resonance sets a spread c, and c picks each section's
 * frequency scale and damping. Sections run in order 0 to 3, and each passes on the output chosen
 * by svfMode. A non-finite result goes through the silencing guard.
 */
#include "svf_and_designs/ButterworthState.h"

#include "framework/FilterTypes.h"
#include "framework/NonFinite.h"
#include "framework/Prewarp.h"

#include <algorithm>
#include <cmath>

namespace
{
// Dampings of the unrotated fourth-order Butterworth pairs: the light one goes to sections 0 and
// 3, the heavy one to 1 and 2.
constexpr double sinPiOver8 = 0.3826834323650898;
constexpr double sinThreePiOver8 = 0.9238795325112867;
} // namespace

double ButterworthState::process (double x) noexcept
{
    const double res = resonance.step (smoothingCoefficient);
    const double fc = cutoff.step (smoothingCoefficient);
    const double g = prewarpedGain (fc, processingRate, prewarpCeiling);

    // Resonance 0 gives c = 1.2, resonance near 0.17 gives c = 1, and resonance 1 gives the floor
    // 0.02, which caps the cutoff gain 1 / c at 50.
    const double c = std::max (1.2 - 1.18 * res, 0.02);

    std::array<double, 4> scale{ 1.0, 1.0, 1.0, 1.0 };
    std::array<double, 4> damping{};
    if (c <= 1.0)
    {
        // Rotating every pole of the Butterworth pattern by acos(c) / 4 multiplies the gain at
        // the cutoff by exactly 1 / c. sin((2i - 1) pi / 8 + rotation) by angle addition: one sine
        // and one cosine instead of four sines.
        const double rotation = std::acos (c) / 4.0;
        const double sinRotation = std::sin (rotation);
        const double cosRotation = std::cos (rotation);
        damping[0] = sinPiOver8 * cosRotation + sinThreePiOver8 * sinRotation;
        damping[1] = sinThreePiOver8 * cosRotation + sinPiOver8 * sinRotation;
        damping[2] = sinThreePiOver8 * cosRotation - sinPiOver8 * sinRotation;
        // At c = 0.02 the rotation is about 0.388 rad, just under pi / 8, so this damping stays
        // positive at about 0.005.
        damping[3] = sinPiOver8 * cosRotation - sinThreePiOver8 * sinRotation;
    }
    else
    {
        // The fourth root of c + sqrt(c^2 - 1). At c = 1.2 it gives q ≈ 1.17, so sections 0 and 1
        // run at 1.17 fc and sections 2 and 3 at about 0.86 fc.
        const double q = std::sqrt (std::sqrt (c + std::sqrt (c * c - 1.0)));
        scale = { q, q, 1.0 / q, 1.0 / q };
        damping = { sinPiOver8, sinThreePiOver8, sinThreePiOver8, sinPiOver8 };
    }

    const auto mode = static_cast<SvfMode> (svfMode);
    double y = x;
    for (size_t i = 0; i < 4; ++i)
    {
        const auto out = sections[i].process (y, g * scale[i], damping[i]);
        switch (mode)
        {
            case SvfMode::lowPass:
                y = out.lowPass;
                break;
            // 2 d bp has unit gain at the section's centre.
            case SvfMode::bandPass:
                y = 2.0 * damping[i] * out.bandPass;
                break;
            case SvfMode::highPass:
                y = out.highPass;
                break;
            // Any svfMode value outside the four named ones also runs as notch.
            case SvfMode::notch:
            default:
                y = out.lowPass + out.highPass;
                break;
        }
    }

    return silencedIfNonFinite (*this, y);
}

void ButterworthState::reset() noexcept
{
    for (auto& section : sections)
        section.reset();
}

void ButterworthState::applyProcessingRate (double rate, double coefficient) noexcept
{
    restartAtRate (*this, rate, coefficient, cutoff, resonance);
}
