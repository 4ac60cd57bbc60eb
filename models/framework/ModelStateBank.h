#pragma once

#include "analog/AnalogLadderState.h"
#include "framework/ModelCatalogue.h"
#include "modulated/BarberpoleState.h"
#include "modulated/FlangerState.h"
#include "modulated/PhaserState.h"
#include "modulated/ShifterState.h"
#include "svf_and_designs/ButterworthState.h"
#include "svf_and_designs/ChebyIIState.h"
#include "svf_and_designs/ChebyshevState.h"
#include "svf_and_designs/EllipticState.h"
#include "svf_and_designs/SvfState.h"

#include <array>
#include <cstddef>
#include <tuple>

// Two records of every model family, one per channel (entry 0 left or mono, entry 1 right).
// All twenty live for the processor's whole life and keep their memory while another model runs.
struct ModelStateBank
{
    static constexpr int numChannels = 2;

    template <typename Record>
    using PerChannel = std::array<Record, numChannels>;

    PerChannel<AnalogLadderState> analogStates;
    PerChannel<PhaserState> phaserStates;
    PerChannel<ChebyshevState> chebyshevStates;
    PerChannel<BarberpoleState> barberpoleStates;
    PerChannel<SvfState> svfStates;
    PerChannel<EllipticState> ellipticStates;
    PerChannel<ShifterState> shifterStates;
    PerChannel<ButterworthState> butterworthStates;
    PerChannel<ChebyIIState> chebyIIStates;
    PerChannel<FlangerState> flangerStates;

    // Reserves the flanger rings for the largest processing rate a host rate can give.
    void reserveDelayLines (double largestProcessingRate);

    // Sets rate and smoothing coefficient of every record, resets and snaps them, redesigns
    // their networks and sections; channel 1 of the swept families starts a quarter cycle on.
    void applyProcessingRate (double rate, double coefficient) noexcept;
};

// Ties a family of the catalogue to the records that serve it.
template <ModelFamily Family, auto Records>
struct FamilySlot
{
    static constexpr ModelFamily family = Family;
    static constexpr auto records = Records;
};

// The one list of families and their records. A new family is its record type, a member of the
// bank above with its line here, a ModelFamily value with its models' rows in the catalogue, and a
// writeTargets overload in the processor; the dispatch, the rate changes and the target writes
// reach it through visitFamily and forEachFamily.
using FamilySlots = std::tuple<FamilySlot<ModelFamily::analog, &ModelStateBank::analogStates>,
                               FamilySlot<ModelFamily::phaser, &ModelStateBank::phaserStates>,
                               FamilySlot<ModelFamily::chebyshev, &ModelStateBank::chebyshevStates>,
                               FamilySlot<ModelFamily::barberpole, &ModelStateBank::barberpoleStates>,
                               FamilySlot<ModelFamily::svf, &ModelStateBank::svfStates>,
                               FamilySlot<ModelFamily::elliptic, &ModelStateBank::ellipticStates>,
                               FamilySlot<ModelFamily::shifter, &ModelStateBank::shifterStates>,
                               FamilySlot<ModelFamily::butterworth, &ModelStateBank::butterworthStates>,
                               FamilySlot<ModelFamily::chebyII, &ModelStateBank::chebyIIStates>,
                               FamilySlot<ModelFamily::flanger, &ModelStateBank::flangerStates>>;

namespace model_state_bank_detail
{
constexpr int slotsFor (ModelFamily family) noexcept
{
    return std::apply ([family] (auto... slot) { return ((decltype (slot)::family == family ? 1 : 0) + ...); },
                       FamilySlots{});
}

// Every family the catalogue names has exactly one array of records.
constexpr bool everyCatalogueFamilyHasOneSlot() noexcept
{
    for (const auto& info : modelCatalogue)
        if (slotsFor (info.family) != 1)
            return false;
    return true;
}
static_assert (everyCatalogueFamilyHasOneSlot());
} // namespace model_state_bank_detail

// Calls visit with the per-channel records of one family (a const bank gives const records).
// A family without records, which the catalogue rules out, calls nothing.
template <typename Bank, typename Visitor>
void visitFamily (Bank& bank, ModelFamily family, Visitor&& visit)
{
    std::apply (
        [&] (auto... slot)
        { ((decltype (slot)::family == family ? (visit (bank.*decltype (slot)::records), true) : false) || ...); },
        FamilySlots{});
}

// Calls visit with the per-channel records of every family, in the order of FamilySlots.
template <typename Bank, typename Visitor>
void forEachFamily (Bank& bank, Visitor&& visit)
{
    std::apply ([&] (auto... slot) { (visit (bank.*decltype (slot)::records), ...); }, FamilySlots{});
}

// Runs the selected model in place, sample by sample, over at most two channels and never
// more than the block holds.
void processModelBlock (ModelStateBank& bank, int channelCount, int model, float* const* channels,
                        size_t numBlockChannels, size_t numSamples) noexcept;
