#pragma once

#include "analog/DiodeNetwork.h"
#include "framework/FilterTypes.h"
#include "framework/KnownValue.h"
#include "framework/RecordRate.h"
#include "framework/SmoothedControl.h"

#include <array>
#include <cstdint>
#include <limits>

// Ceiling of the ladder feedback gain k for each analog model: just under the linear
// self-oscillation point for "Clean", 15 % above it for the others.
double maxResonanceForModel (int model) noexcept;

// What a four-pole core hands to the mode mix: y0 the ladder input as the high-pass and notch
// mixes see it, y1..y4 the stage outputs.
struct LadderOutputs
{
    double y0 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double y3 = 0.0;
    double y4 = 0.0;
};

// Where the nonlinearity sits in a stage of the refined ladders: "OTA" saturates the stage's
// input difference, "Transistor" each end of it.
enum class LadderTopology : int
{
    ota = 0,
    transistor = 1
};

// Per-channel record of the seven analog models ("Clean", "Classic", "OTA", "Transistor",
// "Diode", "Sallen-Key", "8-Pole"): zero-delay-feedback ladders built from trapezoidal one-poles
// (Zavalishin's TPT form), with the feedback loop solved per sample. The selected model is a
// field, so switching among them keeps the ladder's memory.
struct AnalogLadderState
{
    // filter memory (reset zeroes exactly these sixteen doubles)
    std::array<double, 8> stage{};  // integrator states s1..s8
    std::array<double, 4> tap{};    // stage outputs y1..y4 of the last sample
    double lastInput = 0.0;         // solved ladder input of the last sample
    double adaaPrevious = 0.0;      // where the anti-aliased Classic path last evaluated
    double characterLow = 0.0;      // 8 Hz low-pass of the character stage
    double characterFollower = 0.0; // asymmetric follower of the character stage

    uint32_t noiseSeed = 0x9e3779b9u; // never reset

    double processingRate = initialProcessingRate; // Hz
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 1000.0 }; // Hz
    SmoothedControl resonance{ 0.0 }; // feedback gain k
    SmoothedControl driveGain{ 1.0 }; // linear input gain
    SmoothedControl character{ 0.0 }; // 0..1

    // discrete settings
    int32_t model = static_cast<int32_t> (FilterModel::transistor); // FilterModel 0..6
    int32_t quality = 1;                                            // SolverQuality 0..2
    int32_t mode = 0;                                               // FilterMode 0..6
    bool bassCompensation = true;
    bool adaa = false;

    // derived values: pure functions of what they are keyed by, recomputed only when that changes;
    // not memory, so reset leaves them
    double prewarpCutoffHz = std::numeric_limits<double>::quiet_NaN();
    double prewarpRateHz = std::numeric_limits<double>::quiet_NaN();
    double gain = 0.0;              // g, the prewarped gain
    double onePoleGain = 0.0;       // G = g / (1 + g)
    double onePoleComplement = 0.0; // o = 1 / (1 + g)
    double characterRateHz = std::numeric_limits<double>::quiet_NaN();
    double characterLowCoefficient = 0.0;
    double characterFollowerStep = 0.0;
    double diodeGainKey = std::numeric_limits<double>::quiet_NaN();
    DiodeNetwork diode;                  // the diode ladder's coefficients for the one-pole gain diodeGainKey
    KnownValue inputTanh;                // tanh of a solved ladder input
    std::array<KnownValue, 3> tapTanh{}; // tanh of the transistor ladder's outputs y1..y3
    KnownValue feedbackAsinh;            // asinh of the Sallen-Key feedback variable
    KnownValue adaaLnCosh;               // ln cosh where the anti-aliased path last evaluated

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;

    // The cores. x is the input after drive, bass compensation and noise, k the capped feedback
    // gain, g the prewarped gain, G = g / (1 + g) and o = 1 / (1 + g).
    LadderOutputs processClean (double x, double k, double G, double o) noexcept;
    LadderOutputs processClassic (double x, double k, double G, double o) noexcept;
    LadderOutputs processClassicAdaa (double x, double k, double g, double G, double o) noexcept;
    LadderOutputs processOta (double x, double k, double g) noexcept;
    LadderOutputs processTransistor (double x, double k, double g) noexcept;
    LadderOutputs processDiode (double x, double k, double G, double o) noexcept;
    LadderOutputs processSallenKey (double x, double k, double G, double o) noexcept; // y0, y1, y2
    double processEightPole (double x, double k, double G, double o) noexcept;

    // The four low-pass stages of "Clean" and "Classic" driven by stageInput; keeps solvedInput,
    // the loop's solution, as the start of the next sample's solve.
    LadderOutputs runLowPassStages (double stageInput, double solvedInput, double G) noexcept;

    // The non-finite guard's answer: memory zeroed, every output 0.
    LadderOutputs silence() noexcept;
};

// Newton refinement of the four stage equations of the OTA or transistor ladder around the
// predicted outputs y (in/out), with u = x - k y4 substituted; sets u for the refined y4.
void refineLadderNewton (const AnalogLadderState& record, double x, double k, double g, LadderTopology topology,
                         double& u, std::array<double, 4>& y) noexcept;
