#pragma once

// What a listener hears as endless motion from a barber-pole rotation: a steady tone comes out
// beside a copy moved by exactly the rotation rate, upward unless the sweep goes down.

#include "QuadratureNetworkResponse.h"
#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

// Runs a unit tone through record (a barber-pole or barber-flange record prepared to rotate at
// shiftHz) and checks its output: the tone at half level, the moved copy at half level times
// cos(e / 2) for the chains' quadrature error e at the tone, and the copy's image on the other
// side at least 40 dB below it.
template <typename Record>
void expectToneMovedSteadily (Record& record, double rate, double toneHz, double shiftHz, bool down)
{
    const auto settle = static_cast<size_t> (0.2 * rate);
    const auto measured = static_cast<size_t> (std::max (1.0, 32.0 / shiftHz) * rate);
    const auto out = measure::toneResponse (record, toneHz, rate, settle + measured);

    const double direction = down ? -1.0 : 1.0;
    const double movedHz = toneHz + direction * shiftHz, imageHz = toneHz - direction * shiftHz;
    const double step = 0.125 * shiftHz;
    const double found =
        measure::strongestFrequency (out, rate, movedHz - 3.0 * step, movedHz + 3.0 * step, step, settle);
    EXPECT_NEAR (found, movedHz, 0.5 * step) << "rate " << rate << " shift " << shiftHz << " down " << down;

    const double error = quadratureError (record.network, toneHz, rate);
    const double moved = measure::amplitudeAt (out, movedHz, rate, settle);
    const double image = measure::amplitudeAt (out, imageHz, rate, settle);
    EXPECT_NEAR (measure::amplitudeAt (out, toneHz, rate, settle), 0.5, 1.0e-3) << "rate " << rate;
    EXPECT_NEAR (moved, 0.5 * std::cos (0.5 * error), 1.0e-3) << "rate " << rate << " down " << down;
    EXPECT_LT (measure::toDb (image / moved), -40.0) << "rate " << rate << " down " << down;
}
