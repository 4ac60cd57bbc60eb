// The promises every non-analog family keeps, one typed test per promise over the families in
// "model" order (the contract and its rows: FamilyContract.h, FamilyContractFamilies.h). What each
// family does to the sound is tested beside its record, in the family folders.

#include "AllocationCounter.h"
#include "FamilyContract.h"
#include "FamilyContractFamilies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace contract;

namespace
{
// An empty fixture. Each test below is instantiated once per type in Families, and the record
// under test comes from the family's own row functions.
template <typename Family>
class FamilyContract : public ::testing::Test
{
};

using Families = ::testing::Types<PhaserFamily, ChebyshevFamily, BarberpoleFamily, SvfFamily, EllipticFamily,
                                  ShifterFamily, ButterworthFamily, ChebyIIFamily, FlangerFamily>;

// Names each typed instantiation after Family::id rather than its index, so a failure shows which
// family broke. The int argument is ignored.
struct FamilyId
{
    template <typename Family>
    static std::string GetName (int)
    {
        return Family::id;
    }
};

// Quiet NaN and both infinities. Every recovery row is run once with each of them.
constexpr double nonFiniteInputs[] = { std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity() };

// Reports whether some control has not yet reached its target, meaning it is still gliding.
template <typename Family, typename Record>
bool anyControlOffTarget (const Record& record)
{
    for (const auto* control : Family::controls (record))
        if (control->current != control->target)
            return true;
    return false;
}

// Each row builds a fresh record and drives it. firstNonFinite of -1 means every output was
// finite. The peak must not exceed the row's ceiling, and must exceed its floor when a positive
// floor is given.
template <typename Row>
void expectBounded (const std::vector<Row>& rows)
{
    // Without this check, an empty row list would pass without testing anything.
    ASSERT_FALSE (rows.empty());
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        auto record = row.make();
        const auto run = row.drive (record);
        EXPECT_EQ (run.firstNonFinite, -1);
        EXPECT_LE (run.peak, row.ceiling);
        if (row.floor > 0.0)
        {
            EXPECT_GT (run.peak, row.floor);
        }
    }
}
} // namespace

TYPED_TEST_SUITE (FamilyContract, Families, FamilyId);

// The guard's promise: one sample of silence, then the record runs on as if just prepared, with
// the same controls and designs.
TYPED_TEST (FamilyContract, NonFiniteInputSilencesOneSampleThenRunsAsIfJustPrepared)
{
    using Family = TypeParam;
    const auto rows = Family::recoveryRows();
    ASSERT_FALSE (rows.empty());
    for (const auto& row : rows)
    {
        for (const double bad : nonFiniteInputs)
        {
            SCOPED_TRACE (row.label + ", input " + std::to_string (bad));
            auto record = row.make();
            for (int i = 0; i < row.warmUpSamples; ++i)
                record.process (std::sin (row.warmUpStep * i));
            // If the warm-up left memory already clear, the reset check after the bad sample would
            // prove nothing.
            ASSERT_FALSE (Family::memoryIsReset (record)) << "the warm-up should leave memory to clear";
            // Snapshot of what must survive the guard, compared after the bad sample.
            const auto kept = Family::kept (record);

            // The non-finite input itself must come out as exactly zero.
            EXPECT_EQ (record.process (bad), 0.0);
            EXPECT_TRUE (Family::memoryIsReset (record));
            EXPECT_EQ (Family::kept (record), kept);

            // A newly made record, given what carryOver copies from the guarded one, must then
            // match it on every compared sample (-1 means no sample differed).
            auto fresh = row.make();
            Family::carryOver (record, fresh);
            EXPECT_EQ (firstDifferingSample (record, fresh, row.compareSamples, row.compareStep), -1);
        }
    }
}

TYPED_TEST (FamilyContract, ExtremeLevelsStayFiniteAndBounded)
{
    expectBounded (TypeParam::extremeLevelRows());
}

TYPED_TEST (FamilyContract, AudioRateSweepsStayFiniteAndBounded)
{
    expectBounded (TypeParam::audioRateSweepRows());
}

// What every record gets whenever an oversampling factor is made current, on the audio thread too.
TYPED_TEST (FamilyContract, FactorChangeSetsTheRateResetsSnapsAndDesignsWithoutAllocating)
{
    using Family = TypeParam;
    const auto rows = Family::factorChangeRows();
    ASSERT_FALSE (rows.empty());
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        auto record = row.make();
        ASSERT_FALSE (Family::memoryIsReset (record)) << "the row should leave memory to clear";
        // At least one control must be gliding, or the snap to target below would go unobserved.
        ASSERT_TRUE (anyControlOffTarget<Family> (record)) << "the row should leave a control gliding";
        // Copy of the state before the change, passed to the row's own extra checks.
        const auto before = record;

        // The allocation count is read on both sides of applyProcessingRate, so any allocation
        // inside it shows up as a difference.
        const auto allocations = allocation::count();
        record.applyProcessingRate (row.newRate, smoothingCoefficientFor (row.newRate));
        EXPECT_EQ (allocation::count(), allocations);

        EXPECT_EQ (record.processingRate, row.newRate);
        EXPECT_EQ (record.smoothingCoefficient, smoothingCoefficientFor (row.newRate));
        for (const auto* control : Family::controls (record))
            EXPECT_EQ (control->current, control->target);
        EXPECT_TRUE (Family::memoryIsReset (record));
        if (row.expectAfter)
            row.expectAfter (before, record);
    }
}
