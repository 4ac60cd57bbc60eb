#include "modulated/PhaseDifferenceNetwork.h"

#include "framework/MathConstants.h"
#include "framework/Prewarp.h"
#include "framework/TptOnePole.h"
#include "svf_and_designs/EllipticFunctions.h"

#include <cmath>

// Two chains of first-order all-passes whose poles interleave on an elliptic (Jacobi sn)
// distribution over the band: the classic Darlington/Orchard 90-degree network, bilinear
// prewarped at the band edges.

namespace
{
inline double runChain (double v, const std::array<double, 6>& coefficients, std::array<double, 6>& states) noexcept
{
    for (size_t i = 0; i < coefficients.size(); ++i)
        v = tptAllPassStep (v, coefficients[i], states[i]);
    return v;
}
} // namespace

PhaseDifferenceNetwork::Outputs PhaseDifferenceNetwork::process (double x) noexcept
{
    return { runChain (x, coefficientsA, statesA), runChain (x, coefficientsB, statesB) };
}

void PhaseDifferenceNetwork::resetStates() noexcept
{
    statesA.fill (0.0);
    statesB.fill (0.0);
}

double BandLimiter::process (double x) noexcept
{
    // A low-pass at the upper edge, then a high-pass at the lower edge.
    const double lp1 = tptLowPassStep (x, upperCoefficient, upperState);
    const double lp2 = tptLowPassStep (lp1, lowerCoefficient, lowerState);
    return lp1 - lp2;
}

void BandLimiter::resetStates() noexcept
{
    upperState = 0.0;
    lowerState = 0.0;
}

void designPhaseDifferenceNetwork (double rateHz, double centreHz, double widthOctaves,
                                   std::array<double, 6>& coefficientsA, std::array<double, 6>& coefficientsB,
                                   double& upperCoefficient, double& lowerCoefficient) noexcept
{
    const double span = std::exp2 (widthOctaves * 0.5);
    const double lowerHz = centreHz / span > 5.0 ? centreHz / span : 5.0;
    const double candidateHz = span * centreHz;
    double upperHz = candidateHz;
    if (candidateHz > prewarpCeiling * rateHz)
        upperHz = prewarpCeiling * rateHz;
    else if (2.0 * lowerHz > candidateHz)
        upperHz = 2.0 * lowerHz;

    const double inverseRate = 1.0 / rateHz;
    const double tanLower = std::tan (lowerHz * pi * inverseRate);
    const double tanUpper = std::tan (upperHz * pi * inverseRate);

    const double omegaLower = tanLower * 2.0 * rateHz;
    const double omegaUpper = tanUpper * 2.0 * rateHz;
    const double omegaCentre = std::sqrt (omegaUpper * omegaLower);

    const double edgeRatio = std::exp2 (-std::log2 (omegaUpper / omegaLower));
    const double k = complementaryModulus (edgeRatio);
    const double rootKPrime = std::sqrt (complementaryModulus (k));

    // Twelve poles at sn((m + 0.5) / 12), alternating between the chains; the sign of the
    // argument picks the chain, so B fills with falling and A with rising pole frequencies.
    size_t slotA = 0, slotB = 0;
    for (int i = -11; i <= 11; i += 2)
    {
        const double x = (i + 0.5) / 12.0;
        const double sn = jacobiSn (x, k);
        const double p = rootKPrime * sn / std::sqrt ((1.0 - sn) * (1.0 + sn));
        const double q = std::abs (p) * omegaCentre * inverseRate * 0.5;
        const double coefficient = q / (q + 1.0);
        if (p >= 0.0)
        {
            if (slotA < coefficientsA.size())
                coefficientsA[slotA++] = coefficient;
        }
        else if (slotB < coefficientsB.size())
        {
            coefficientsB[slotB++] = coefficient;
        }
    }

    upperCoefficient = tanUpper / (tanUpper + 1.0);
    lowerCoefficient = tanLower / (tanLower + 1.0);
}
