#pragma once

#include "analog/AnalogLadderState.h"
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

// Two records of every model family, one per channel (entry 0 left or mono, entry 1 right).
// All twenty live for the processor's whole life and keep their memory while another model runs.
struct ModelStateBank
{
    static constexpr int numChannels = 2;

    std::array<AnalogLadderState, numChannels> analogStates;
    std::array<PhaserState, numChannels> phaserStates;
    std::array<ChebyshevState, numChannels> chebyshevStates;
    std::array<BarberpoleState, numChannels> barberpoleStates;
    std::array<SvfState, numChannels> svfStates;
    std::array<EllipticState, numChannels> ellipticStates;
    std::array<ShifterState, numChannels> shifterStates;
    std::array<ButterworthState, numChannels> butterworthStates;
    std::array<ChebyIIState, numChannels> chebyIIStates;
    std::array<FlangerState, numChannels> flangerStates;

    // Reserves the flanger rings for the largest processing rate a host rate can give.
    void reserveDelayLines (double largestProcessingRate);

    // Sets rate and smoothing coefficient of every record, resets and snaps them, redesigns
    // their networks and sections; channel 1 of the swept families starts a quarter cycle on.
    void applyProcessingRate (double rate, double coefficient) noexcept;
};

// Runs the selected model in place, sample by sample, over at most two channels and never
// more than the block holds.
void processModelBlock (ModelStateBank& bank, int channelCount, int model, float* const* channels,
                        size_t numBlockChannels, size_t numSamples) noexcept;
