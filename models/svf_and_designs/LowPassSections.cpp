/*
 * Designs and runs the sixth-order elliptic and inverse Chebyshev low-passes as three sections
 * each. Each design function returns, for every conjugate pole pair, a frequency relative to the
 * cutoff, a damping and a zero coefficient. A record hands that design to adopt. processSections
 * then runs the three sections in series at one gain prewarped at the cutoff, so a redesign
 * changes only the coefficients and the section states carry on.
 */
#include "svf_and_designs/LowPassSections.h"

#include "framework/Decibels.h"
#include "framework/MathConstants.h"
#include "framework/NonFinite.h"
#include "framework/Prewarp.h"
#include "framework/SvfSection.h"
#include "svf_and_designs/EllipticFunctions.h"

#include <cmath>

namespace
{
constexpr int order = 6;
constexpr double stopBandDb = 60.0;
} // namespace

LowPassSectionDesign designEllipticSections (double rippleDb) noexcept
{
    const double epsilonPass = rippleFactorFromDecibels (rippleDb);
    const double epsilonStop = rippleFactorFromDecibels (stopBandDb);

    // Discrimination modulus k1, and from it the selectivity modulus k through the degree
    // equation K'/K = K1'/(6 K1), solved with the nome and theta series.
    const double k1 = epsilonPass / epsilonStop;
    const double geometricMean = std::sqrt (epsilonPass * epsilonStop);
    const double bigK1 = ellipticK (k1);
    const double k1Prime = complementaryModulus (k1);
    const double bigK1Prime = ellipticK (k1Prime);

    // The degree equation gives the nome of k as exp(-pi K1' / K1) to the power 1/6. The theta
    // sums from -60 to 60 then give k = (theta2 / theta3)^2.
    const double nome = std::pow (std::exp (-pi * bigK1Prime / bigK1), 0.16666666666666666);
    double theta2 = 0.0, theta3 = 0.0;
    for (int i = -60; i <= 60; ++i)
    {
        const double half = i + 0.5;
        theta2 += std::pow (nome, half * half);
        theta3 += std::pow (nome, static_cast<double> (i * i));
    }
    const double ratio = theta2 / theta3;
    const double k = ratio * ratio;
    const double bigK = ellipticK (k);
    const double kPrime = complementaryModulus (k);

    // Imaginary shift of the pole arguments: sc(u0, k1') = 1 / epsilonPass, scaled to k.
    const double u0 = inverseJacobiSn (1.0 / geometricMean, k1Prime);
    // Carries u0 from the k1 scale to the k scale through the factor K / (6 K1).
    const double v0 = u0 * (-(bigK / (bigK1 * order)));
    const SnCnDn shifted = jacobiSnCnDn (v0, kPrime);

    LowPassSectionDesign design;
    for (size_t i = 0; i < 3; ++i)
    {
        const double position = static_cast<double> (2 * i + 1);
        // The real parts of the pole arguments are K/6, K/2 and 5K/6 for i = 0, 1, 2.
        const SnCnDn real = jacobiSnCnDn (position * bigK / order, k);
        const double s = real.sn, c = real.cn, d = real.dn;
        const double sp = shifted.sn, cp = shifted.cn, dp = shifted.dn;

        // cd(x + j v0, k) by the addition theorem; the pole is j times it.
        const double ks = k * k * s * c * sp;
        const double dd = d * cp * dp;
        const double denominator = ks * ks + dd * dd;
        const double re = c * d * dp * (cp * cp + k * k * s * s * sp * sp) / denominator;
        const double im = s * sp * cp * (k * k * c * c - d * d * dp * dp) / denominator;

        const double magnitude = std::sqrt (re * re + im * im);
        design.frequencyScale[i] = magnitude;
        // The pole's magnitude becomes the section's frequency relative to the cutoff, and its
        // imaginary part over that magnitude becomes the damping.
        design.damping[i] = im / magnitude;

        // sn((1 - x) K) equals cd(x K), so this is cd at the pole's real position. The zero lies
        // at 1 / (k cd), and c = (m / zero)^2 puts the section's transmission zeros there.
        const double cd = jacobiSn (1.0 - position / order, k);
        const double zero = 1.0 / (k * cd);
        design.zeroCoefficient[i] = (magnitude / zero) * (magnitude / zero);
    }
    return design;
}

LowPassSectionDesign designInverseChebyshevSections (double attenuationDb) noexcept
{
    const double beta = rippleFactorFromDecibels (attenuationDb);
    const double a = std::asinh (beta) / order;
    // Moves the -3 dB point from below the stop-band edge to the cutoff.
    const double e = 1.0 / std::cosh (std::acosh (beta) / order);
    const double sigma = std::sinh (a) * e;
    const double omega = std::cosh (a) * e;

    // Reciprocals of the scaled Chebyshev type I poles: same damping, inverted magnitude.
    LowPassSectionDesign design;
    for (size_t i = 0; i < 3; ++i)
    {
        // The pole angles are pi/12, pi/4 and 5 pi/12.
        const double theta = (static_cast<double> (i) + 0.5) * pi / order;
        const double m = std::sin (theta) * sigma;
        const double o = std::cos (theta);
        const double t = std::sqrt ((omega * o) * (omega * o) + m * m);
        design.frequencyScale[i] = 1.0 / t;
        design.damping[i] = m / t;
        const double zero = 1.0 / (std::abs (o) * e);
        design.zeroCoefficient[i] = ((1.0 / t) / zero) * ((1.0 / t) / zero);
    }
    return design;
}

void DesignedLowPass::adopt (const LowPassSectionDesign& design) noexcept
{
    frequencyScale = design.frequencyScale;
    damping = design.damping;
    zeroCoefficient = design.zeroCoefficient;
}

double DesignedLowPass::processSections (double input) noexcept
{
    const double g0 = prewarpedGain (cutoff.current, processingRate, designedLowPassCutoffCeiling);
    double v = input;
    for (size_t i = 0; i < 3; ++i)
    {
        // Section i keeps its two states at indices 2i and 2i + 1.
        const auto out =
            svfSectionStep (v, g0 * frequencyScale[i], damping[i], sectionStates[2 * i], sectionStates[2 * i + 1]);
        // Adding c times the high-pass to the low-pass puts the zeros in the section's output.
        // Because c is below 1, they sit above the section's own frequency.
        v = out.lowPass + zeroCoefficient[i] * out.highPass;
    }
    return silencedIfNonFinite (*this, v);
}

void DesignedLowPass::reset() noexcept
{
    sectionStates.fill (0.0);
}
