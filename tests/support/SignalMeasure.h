#pragma once

// Measurement helpers shared by the tests: what a listener would hear of a filter's output.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace measure
{
constexpr double pi = 3.141592653589793;

inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}
inline double fromDb (double db)
{
    return std::pow (10.0, db / 20.0);
}

// Amplitude of the component at frequencyHz in a signal, from a Hann-windowed single-bin
// Fourier sum (window gain corrected). Leakage from other components falls off quickly.
inline double amplitudeAt (const std::vector<double>& signal, double frequencyHz, double rateHz, size_t start = 0)
{
    const size_t n = signal.size() - start;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i) / static_cast<double> (n - 1));
        const double phase = 2.0 * pi * frequencyHz * static_cast<double> (i) / rateHz;
        re += w * signal[start + i] * std::cos (phase);
        im -= w * signal[start + i] * std::sin (phase);
        windowSum += w;
    }
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

// Complex amplitude of the component at frequencyHz (Hann window, gain corrected), its phase
// taken against sample 0 of the signal, for phase comparisons between outputs.
inline std::complex<double> phasorAt (const std::vector<double>& signal, double frequencyHz, double rateHz,
                                      size_t start)
{
    const size_t n = signal.size() - start;
    std::complex<double> sum = 0.0;
    double windowSum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i) / static_cast<double> (n - 1));
        sum += w * signal[start + i] *
               std::polar (1.0, -2.0 * pi * frequencyHz * static_cast<double> (start + i) / rateHz);
        windowSum += w;
    }
    return 2.0 * sum / windowSum;
}

// Frequency of the strongest component between loHz and hiHz, searched on a grid of stepHz.
inline double strongestFrequency (const std::vector<double>& signal, double rateHz, double loHz, double hiHz,
                                  double stepHz, size_t start = 0)
{
    double best = loHz, bestAmplitude = -1.0;
    for (double f = loHz; f <= hiHz; f += stepHz)
    {
        const double a = amplitudeAt (signal, f, rateHz, start);
        if (a > bestAmplitude)
        {
            bestAmplitude = a;
            best = f;
        }
    }
    return best;
}

// Feeds a unit sine through process (one double in, one double out) and returns the gain at
// that frequency after the transient has settled.
template <typename Process>
double sineGain (Process&& process, double frequencyHz, double rateHz, double settleSeconds = 0.2,
                 double measureSeconds = 0.2)
{
    const auto settle = static_cast<size_t> (settleSeconds * rateHz);
    const auto total = settle + static_cast<size_t> (measureSeconds * rateHz);
    std::vector<double> out (total);
    for (size_t i = 0; i < total; ++i)
        out[i] = process (std::sin (2.0 * pi * frequencyHz * static_cast<double> (i) / rateHz));
    return amplitudeAt (out, frequencyHz, rateHz, settle);
}

// The output of record (anything with double process(double)) for length samples of a unit sine.
template <typename Record>
std::vector<double> toneResponse (Record& record, double frequencyHz, double rateHz, size_t length)
{
    std::vector<double> out (length);
    for (size_t i = 0; i < length; ++i)
        out[i] = record.process (std::sin (2.0 * pi * frequencyHz * static_cast<double> (i) / rateHz));
    return out;
}

inline double peakAbs (const std::vector<double>& signal, size_t start = 0)
{
    double peak = 0.0;
    for (size_t i = start; i < signal.size(); ++i)
        peak = std::max (peak, std::abs (signal[i]));
    return peak;
}

inline double rms (const std::vector<double>& signal, size_t start = 0)
{
    double sum = 0.0;
    for (size_t i = start; i < signal.size(); ++i)
        sum += signal[i] * signal[i];
    return std::sqrt (sum / static_cast<double> (signal.size() - start));
}
} // namespace measure
