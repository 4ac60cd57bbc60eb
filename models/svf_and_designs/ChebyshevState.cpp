#include "svf_and_designs/ChebyshevState.h"

#include "framework/NonFinite.h"
#include "framework/Prewarp.h"
#include "svf_and_designs/ChebyshevDesign.h"

double ChebyshevState::process (double x) noexcept
{
    const double rp = rippleDb.step (smoothingCoefficient);
    const double fc = cutoff.step (smoothingCoefficient);

    const auto prototype = designChebyshevPrototype (rp);

    // Every section scales the one gain prewarped at the cutoff by its pole radius, so the
    // whole cascade is the analog prototype under a single bilinear map: the ripple edge lands
    // exactly on the cutoff even near Nyquist, where prewarping each section would detune it.
    const double g0 = prewarpedGain (fc, processingRate, prewarpCeiling);

    double u = x * prototype.inputScale;
    for (size_t j = 0; j < sections.size(); ++j)
        u = sections[j].process (u, prototype.poleRadius[j] * g0, prototype.damping[j]).lowPass;

    return silencedIfNonFinite (*this, u);
}

void ChebyshevState::reset() noexcept
{
    for (auto& section : sections)
        section.reset();
}

void ChebyshevState::applyProcessingRate (double rate, double coefficient) noexcept
{
    restartAtRate (*this, rate, coefficient, cutoff, rippleDb);
}
