#include "svf_and_designs/EllipticFunctions.h"
#include "framework/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Incomplete integral F(phi, k) by composite Simpson quadrature: an oracle independent of the
// Landen recursion, since sn(F(phi, k), k) = sin(phi), cn = cos(phi), dn = sqrt(1 - k^2 sin^2 phi).
double incompleteIntegral (double phi, double k)
{
    constexpr int intervals = 20000;
    const double h = phi / intervals;
    auto f = [k] (double theta) { return 1.0 / std::sqrt (1.0 - k * k * std::sin (theta) * std::sin (theta)); };
    double sum = f (0.0) + f (phi);
    for (int i = 1; i < intervals; ++i)
        sum += f (i * h) * (i % 2 == 1 ? 4.0 : 2.0);
    return sum * h / 3.0;
}
} // namespace

TEST (EllipticFunctions, CompleteIntegralMatchesTabulatedValues)
{
    struct Case
    {
        double k;
        double expected;
    };
    // Abramowitz & Stegun table 17.1 by modular angle (k = sin alpha), the digits beyond the
    // table from the arithmetic-geometric mean pi / (2 AGM(1, k')) in 40-digit arithmetic.
    for (const auto& c :
         { Case{ 0.0, 1.5707963267948966 }, Case{ 0.5, 1.6857503548125960 },
           Case{ 1.0 / std::sqrt (2.0), 1.8540746773013719 }, Case{ std::sin (pi / 3.0), 2.1565156474996431 },
           Case{ std::sin (80.0 * pi / 180.0), 3.1533852518878375 },
           Case{ std::sin (89.0 * pi / 180.0), 5.4349098296256633 }, Case{ 0.99999, 6.7962149844353312 } })
        EXPECT_NEAR (ellipticK (c.k), c.expected, 1e-12 * c.expected) << "k " << c.k;

    EXPECT_EQ (ellipticK (0.0), halfPi);
}

TEST (EllipticFunctions, SnAtQuarterAndHalfPeriods)
{
    for (const double k : { 0.0, 0.3, 0.7135842, 0.9, 0.999999 })
    {
        const double kPrime = std::sqrt (1.0 - k * k);
        EXPECT_EQ (jacobiSn (0.0, k), 0.0) << "k " << k;
        EXPECT_EQ (jacobiSn (1.0, k), 1.0) << "k " << k;
        EXPECT_NEAR (jacobiSn (2.0, k), 0.0, 1e-12) << "k " << k;
        EXPECT_EQ (jacobiSn (-1.0, k), -1.0) << "k " << k;
        // Half a quarter period: sn(K/2) = 1 / sqrt(1 + k').
        EXPECT_NEAR (jacobiSn (0.5, k), 1.0 / std::sqrt (1.0 + kPrime), 1e-13) << "k " << k;
        EXPECT_DOUBLE_EQ (jacobiSn (-0.37, k), -jacobiSn (0.37, k)) << "k " << k;

        const SnCnDn atQuarter = jacobiSnCnDn (ellipticK (k), k);
        EXPECT_EQ (atQuarter.sn, 1.0) << "k " << k;
        EXPECT_EQ (atQuarter.cn, 0.0) << "k " << k;
        EXPECT_FALSE (std::signbit (atQuarter.cn)) << "k " << k;
        EXPECT_NEAR (atQuarter.dn, kPrime, 1e-12) << "k " << k;
    }

    for (double u = -2.0; u <= 2.0; u += 0.125)
        EXPECT_NEAR (jacobiSn (u, 0.0), std::sin (u * halfPi), 1e-15) << "u " << u;
}

TEST (EllipticFunctions, SnCnDnInvertTheIncompleteIntegral)
{
    for (const double k : { 0.2, 0.6, 0.9, 0.99 })
    {
        for (const double phiDegrees : { 10.0, 45.0, 80.0, 100.0, 150.0, -60.0 })
        {
            const double phi = phiDegrees * pi / 180.0;
            const double u = incompleteIntegral (phi, k);
            const SnCnDn f = jacobiSnCnDn (u, k);
            EXPECT_NEAR (f.sn, std::sin (phi), 1e-9) << "k " << k << " phi " << phiDegrees;
            EXPECT_NEAR (f.cn, std::cos (phi), 1e-9) << "k " << k << " phi " << phiDegrees;
            EXPECT_NEAR (f.dn, std::sqrt (1.0 - k * k * std::sin (phi) * std::sin (phi)), 1e-9)
                << "k " << k << " phi " << phiDegrees;
            EXPECT_NEAR (f.sn * f.sn + f.cn * f.cn, 1.0, 1e-14);
            EXPECT_NEAR (f.dn * f.dn + k * k * f.sn * f.sn, 1.0, 1e-14);
        }
    }
}

TEST (EllipticFunctions, AdditionTheorem)
{
    // sn(u + v) = (sn u cn v dn v + sn v cn u dn u) / (1 - k^2 sn^2 u sn^2 v)
    for (const double k : { 0.4, 0.8, 0.97 })
    {
        for (const double u : { 0.3, 0.9, 1.4 })
        {
            const double v = 0.55;
            const SnCnDn a = jacobiSnCnDn (u, k);
            const SnCnDn b = jacobiSnCnDn (v, k);
            const double expected =
                (a.sn * b.cn * b.dn + b.sn * a.cn * a.dn) / (1.0 - k * k * a.sn * a.sn * b.sn * b.sn);
            EXPECT_NEAR (jacobiSnCnDn (u + v, k).sn, expected, 1e-12) << "k " << k << " u " << u;
        }
    }
}

// cn comes from sqrt(1 - sn^2), so the round trip loses precision as cn nears 0; the designs
// ask for values well below the top of this range.
TEST (EllipticFunctions, InverseRoundTrips)
{
    for (const double k : { 0.05, 0.5, 0.7135842, 0.95, 0.99999 })
    {
        const double kPrime = std::sqrt ((1.0 - k) * (1.0 + k));
        for (double a = 1.0e-3; a <= 30.0; a *= 1.6)
        {
            const double u = inverseJacobiSn (a, k);
            ASSERT_GE (u, 0.0);
            ASSERT_LE (u, ellipticK (k));
            const SnCnDn f = jacobiSnCnDn (u, k);
            EXPECT_NEAR (std::sqrt (kPrime) * f.sn / f.cn, a, 1e-10 * a) << "k " << k << " a " << a;
        }
        EXPECT_DOUBLE_EQ (inverseJacobiSn (0.0, k), ellipticK (k) * std::ldexp (1.0, -81)) << "k " << k;
    }
}
