#pragma once

// Frequency response of a linear record from its impulse response: exact for a time-invariant
// filter once the response has decayed, and free of the leakage a sine measurement carries.

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace measure
{
// Runs process on a unit impulse followed by numSamples - 1 zeros.
template <typename Process>
std::vector<double> impulseResponse (Process&& process, size_t numSamples)
{
    std::vector<double> h (numSamples);
    for (size_t i = 0; i < numSamples; ++i)
        h[i] = process (i == 0 ? 1.0 : 0.0);
    return h;
}

// Impulse response of a copy of record (anything with double process(double)), which is left
// as it was.
template <typename Record>
std::vector<double> impulseResponseOf (Record record, size_t numSamples)
{
    return impulseResponse ([&record] (double x) { return record.process (x); }, numSamples);
}

// H(e^{j 2 pi f / rate}) as the Fourier sum of the impulse response.
inline std::complex<double> responseAt (const std::vector<double>& impulse, double frequencyHz, double rateHz)
{
    const double w = 2.0 * 3.141592653589793 * frequencyHz / rateHz;
    std::complex<double> sum = 0.0;
    // Exact phasors in blocks keep the rotation's rounding from accumulating over long responses.
    const std::complex<double> rotation = std::polar (1.0, -w);
    std::complex<double> phasor = 1.0;
    for (size_t i = 0; i < impulse.size(); ++i)
    {
        if (i % 1024 == 0)
            phasor = std::polar (1.0, -w * static_cast<double> (i));
        sum += impulse[i] * phasor;
        phasor *= rotation;
    }
    return sum;
}

inline double gainDbAt (const std::vector<double>& impulse, double frequencyHz, double rateHz)
{
    return 20.0 * std::log10 (std::abs (responseAt (impulse, frequencyHz, rateHz)));
}
} // namespace measure
