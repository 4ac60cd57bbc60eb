#pragma once

#include "framework/NonFinite.h"
#include "framework/Prewarp.h"
#include "svf_and_designs/LowPassSections.h"

// What the elliptic and inverse Chebyshev records do alike around their designs: each keeps a
// design in frequencyScale, damping and zeroCoefficient, runs it on sectionStates, and holds its
// cutoff within 10 Hz .. 0.45 x the rate.

template <typename Record>
void adoptDesign (Record& record, const LowPassSectionDesign& design) noexcept
{
    record.frequencyScale = design.frequencyScale;
    record.damping = design.damping;
    record.zeroCoefficient = design.zeroCoefficient;
}

// One sample through the record's sections at its smoothed cutoff, with the non-finite guard.
template <typename Record>
double processDesignedSections (Record& record, double input) noexcept
{
    const double g0 = prewarpedGain (record.cutoff.current, record.processingRate, 0.45);
    const double y = processLowPassSections (input, g0, record.frequencyScale, record.damping, record.zeroCoefficient,
                                             record.sectionStates);
    return silencedIfNonFinite (record, y);
}
