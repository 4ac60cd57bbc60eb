#include "FrequencyResponse.h"
#include "PreparedRecords.h"
#include "RedesignWatch.h"
#include "SignalMeasure.h"
#include "svf_and_designs/ChebyIIState.h"
#include "svf_and_designs/EllipticState.h"

#include <gtest/gtest.h>

#include <vector>

// What the elliptic and inverse Chebyshev low-passes share: the cutoff limits and a design that
// follows its smoothed control only past a threshold.
namespace
{
struct EllipticTraits
{
    using Record = EllipticState;
    static constexpr double usualDesign = 0.5; // dB of ripple
    static constexpr double threshold = 0.01;
    static constexpr auto control = &EllipticState::rippleDb;
    static constexpr auto designed = &EllipticState::designedRippleDb;
    static Record make (double rate, double cutoffHz, double design) { return makeElliptic (rate, cutoffHz, design); }
    static std::vector<RedesignGlide> glides()
    {
        // Each design moves the designed ripple by more than 0.01 dB, and by at most that plus one
        // smoothing step (at most 0.0042 x span).
        return { { 0.5, 0.6, 9 }, { 0.6, 0.5, 9 }, { 0.5, 3.0, {} }, { 3.0, 0.01, {} } };
    }
};

struct ChebyIITraits
{
    using Record = ChebyIIState;
    static constexpr double usualDesign = 60.0; // dB of stop-band attenuation
    static constexpr double threshold = 0.1;
    static constexpr auto control = &ChebyIIState::attenuationDb;
    static constexpr auto designed = &ChebyIIState::designedAttenuationDb;
    static Record make (double rate, double cutoffHz, double design) { return makeChebyII (rate, cutoffHz, design); }
    static std::vector<RedesignGlide> glides()
    {
        return { { 60.0, 61.0, 9 }, { 61.0, 60.0, 9 }, { 90.0, 30.0, {} }, { 20.0, 100.0, {} } };
    }
};

template <typename Traits>
class DesignedLowPassContract : public ::testing::Test
{
};

using DesignedLowPasses = ::testing::Types<EllipticTraits, ChebyIITraits>;
TYPED_TEST_SUITE (DesignedLowPassContract, DesignedLowPasses);
} // namespace

TYPED_TEST (DesignedLowPassContract, CutoffIsHeldBelowNyquist)
{
    // 20 kHz at 44.1 kHz is held at 0.45 x 44100 = 19845 Hz; 5 Hz is raised to 10 Hz.
    const auto responseAt = [] (double cutoffHz)
    { return measure::impulseResponseOf (TypeParam::make (44100.0, cutoffHz, TypeParam::usualDesign), 4096); };
    EXPECT_EQ (responseAt (20000.0), responseAt (19845.0));
    EXPECT_EQ (responseAt (5.0), responseAt (10.0));

    // Just inside either limit the cutoff is still its own: a tighter limit (0.40 x rate leaves
    // the top 2 kHz of the knob doing nothing at 44.1 kHz) would make these equal.
    EXPECT_NE (responseAt (19800.0), responseAt (19845.0));
    EXPECT_NE (responseAt (10.5), responseAt (10.0));
}

TYPED_TEST (DesignedLowPassContract, RedesignsOnlyWhenTheSmoothedControlCrossesTheThreshold)
{
    for (const auto& glide : TypeParam::glides())
        expectRedesignsFollowTheGlide (TypeParam::make (48000.0, 1000.0, glide.from), TypeParam::control,
                                       TypeParam::designed, TypeParam::threshold, glide);
}

TYPED_TEST (DesignedLowPassContract, ThresholdIsStrictAndTheFirstCallDesigns)
{
    const double design = TypeParam::usualDesign;
    auto state = TypeParam::make (48000.0, 1000.0, design);
    EXPECT_EQ (state.*TypeParam::designed, design);
    const auto scale = state.frequencyScale;

    const double withinThreshold = design + 0.5 * TypeParam::threshold;
    state.*TypeParam::control = SmoothedControl{ withinThreshold };
    state.process (0.0);
    EXPECT_EQ (state.*TypeParam::designed, design);
    EXPECT_EQ (state.frequencyScale, scale);

    const double pastThreshold = design + 1.1 * TypeParam::threshold;
    state.*TypeParam::control = SmoothedControl{ pastThreshold };
    state.process (0.0);
    EXPECT_EQ (state.*TypeParam::designed, pastThreshold);
    EXPECT_NE (state.frequencyScale, scale);

    // A record that has never been through a factor change designs on its first sample, for the
    // design control it was constructed with.
    typename TypeParam::Record fresh;
    EXPECT_EQ (fresh.*TypeParam::designed, -1.0);
    fresh.process (0.0);
    EXPECT_EQ (fresh.*TypeParam::designed, design);
    EXPECT_GT (fresh.frequencyScale[0], 0.0);
}
