#pragma once

#include <array>

// Two chains of six first-order all-passes whose outputs stay 90 degrees apart over a band.
struct PhaseDifferenceNetwork
{
    std::array<double, 6> statesA{};
    std::array<double, 6> statesB{};
    std::array<double, 6> coefficientsA{};
    std::array<double, 6> coefficientsB{};

    struct Outputs
    {
        double a;
        double b;
    };

    Outputs process (double x) noexcept;
    void resetStates() noexcept;
};

// Band pass between the network's band edges, on the feedback paths.
struct BandLimiter
{
    double upperState = 0.0;
    double lowerState = 0.0;
    double upperCoefficient = 0.0;
    double lowerCoefficient = 0.0;

    double process (double x) noexcept;
    void resetStates() noexcept;
};

// Designs both chains for a band of widthOctaves around centreHz at rateHz, and the band
// limiter's edge coefficients. Writes all fourteen values and touches no state.
void designPhaseDifferenceNetwork (double rateHz, double centreHz, double widthOctaves,
                                   std::array<double, 6>& coefficientsA, std::array<double, 6>& coefficientsB,
                                   double& upperCoefficient, double& lowerCoefficient) noexcept;

// Geometric mean of 20 Hz and 20 kHz: the fixed network centre of the shifter and the barber flange.
constexpr double audioBandCentreHz = 632.4555320336759;

// The network and band limiter of the barber-pole, shifter and barber-flange paths: ten octaves
// around centreHz.
inline void designTenOctaveNetwork (double rateHz, double centreHz, PhaseDifferenceNetwork& network,
                                    BandLimiter& limiter) noexcept
{
    designPhaseDifferenceNetwork (rateHz, centreHz, 10.0, network.coefficientsA, network.coefficientsB,
                                  limiter.upperCoefficient, limiter.lowerCoefficient);
}
