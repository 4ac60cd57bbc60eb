/*
 * Tables, for each filter model, the controls the editor shows and the texts its information panel
 * paints. Each row carries a bit set of Control flags: updateModelControls tests it with shows to
 * set visibility, and paint reads the subtitle and description. Compile-time checks tie the table
 * to the catalogue: the same row count, row order matching the model values, one hero knob,
 * character paired with drive, and the oversampling box matching the catalogue's oversampled flag.
 * panelForModel clamps its index, so any int yields a row.
 */
#pragma once

#include "framework/ModelCatalogue.h"

#include <array>
#include <cstddef>

// What the editor shows for each model: the controls whose parameters the model reads, the
// captions of the two relabelled knobs, and the texts of the information panel.
namespace model_panels
{
// Model-dependent controls; the model box and the resonance, output and mix knobs always show.
enum Control : unsigned
{
    // Each control owns one bit, so a set is the OR of its flags. The twelve flags occupy bits
    // 0..11 of an unsigned.
    cutoff = 1u << 0,
    shift = 1u << 1,
    drive = 1u << 2,
    character = 1u << 3,
    rate = 1u << 4,
    depth = 1u << 5,
    mode = 1u << 6,
    quality = 1u << 7,
    oversampling = 1u << 8,
    comp = 1u << 9,
    adaa = 1u << 10,
    bdown = 1u << 11
};

using ControlSet = unsigned;

// True when the control's bit is in the set. For example, analogLadder & drive is 4, so shows
// returns true.
constexpr bool shows (ControlSet set, Control control) noexcept
{
    return (set & control) != 0;
}

// The caption and text pointers in each row point to string literals, which live for the whole
// program.
struct ModelPanel
{
    // Must equal the row's index; rowsAreConsistent checks this.
    FilterModel model;
    ControlSet controls;
    const char* cutoffCaption;
    const char* resonanceCaption;
    const char* subtitle;
    const char* description;
};

// The nonlinear ladders share their knobs and solver; Clean is linear and Classic adds ADAA.
constexpr ControlSet analogLadder = cutoff | drive | character | quality | oversampling;

// One row per "model" choice, in choice order (the model name is the catalogue's, upper-cased).
inline constexpr std::array<ModelPanel, 18> modelPanels{ {
    { FilterModel::clean, cutoff | mode | oversampling | comp, "CUTOFF", "RESONANCE", "LINEAR 4-POLE LADDER",
      "A linear four-pole ladder with a classic 24 dB/oct slope. Smooth resonance and no nonlinear colour keep it "
      "open and transparent." },
    { FilterModel::classic, analogLadder | mode | comp | adaa, "CUTOFF", "RESONANCE", "NONLINEAR 4-POLE LADDER",
      "A nonlinear four-pole ladder with stage saturation and familiar low-end motion. Drive adds harmonics while "
      "Character shapes their intensity." },
    { FilterModel::ota, analogLadder | mode | comp, "CUTOFF", "RESONANCE", "OTA CASCADE",
      "A four-pole OTA cascade with soft, current-driven saturation. It stays rounded under drive and gives "
      "resonance a fluid, elastic edge." },
    { FilterModel::transistor, analogLadder | mode | comp, "CUTOFF", "RESONANCE", "TRANSISTOR LADDER",
      "A Moog-style transistor ladder with nonlinear feedback and stage saturation. Drive and Character turn each "
      "resonant sweep dense and warm." },
    { FilterModel::diode, analogLadder | comp, "CUTOFF", "RESONANCE", "DIODE LADDER",
      "A TB-303-inspired diode ladder with a coupled nonlinear feedback path. Expect acidic resonance, asymmetric "
      "bite and a focused low-pass response." },
    { FilterModel::sallenKey, analogLadder | mode, "CUTOFF", "RESONANCE", "DUAL-INTEGRATOR CELL",
      "A two-pole MS-20-style cell with positive feedback and nonlinear saturation. Faster, sharper and more "
      "aggressive than the four-pole ladders." },
    { FilterModel::eightPole, analogLadder | comp, "CUTOFF", "RESONANCE", "48 DB / OCT LADDER",
      "An eight-pole ladder with an exceptionally steep 48 dB/octave low-pass slope. Dense resonance makes narrow "
      "transitions feel dramatic." },
    { FilterModel::phaser, cutoff | rate | depth, "CENTER", "FEEDBACK", "6-STAGE ALLPASS",
      "Six all-pass stages create moving notches without removing the dry fundamental. Rate and Depth animate the "
      "sweep; Feedback increases intensity." },
    { FilterModel::chebyshev, cutoff, "CUTOFF", "RIPPLE", "8-POLE TYPE I",
      "An eight-pole Type I design with passband ripple and a very steep transition. Ripple trades smoothness for "
      "sharper spectral separation." },
    { FilterModel::barberpole, cutoff | rate | bdown, "CENTER", "FEEDBACK", "ENDLESS PHASE MOTION",
      "An endlessly rising or falling phaser built from a frequency shifter and phase network. Rate sets motion "
      "while Feedback deepens the continuous sweep." },
    { FilterModel::svf, cutoff | mode | quality | oversampling, "CUTOFF", "RESONANCE", "ANTISATURATED STATE VARIABLE",
      "An antisaturated state-variable filter with stable audio-rate modulation. Its precise multimode response "
      "can move into bounded self-oscillation." },
    { FilterModel::elliptic, cutoff, "CUTOFF", "RIPPLE", "6-POLE ELLIPTIC",
      "A six-pole elliptic low-pass with transmission zeros and an extreme transition. Ripple exchanges passband "
      "flatness for stronger rejection." },
    { FilterModel::shifter, shift, "CUTOFF", "FEEDBACK", "SINGLE SIDEBAND",
      "A single-sideband frequency shifter that moves every partial by a fixed amount. Feedback builds metallic, "
      "inharmonic spirals in either direction." },
    { FilterModel::butterworth, cutoff | mode, "CUTOFF", "RESONANCE", "2ND-KIND BUTTERWORTH",
      "A high-order second-kind Butterworth design with a smooth passband and true resonance. Steep, controlled "
      "and less coloured than ripple-based filters." },
    { FilterModel::chebyII, cutoff, "CUTOFF", "RIPPLE", "6-POLE TYPE II",
      "A six-pole inverse Chebyshev filter with a flat passband and rippled stopband. Transmission zeros deliver "
      "strong rejection beyond cutoff." },
    { FilterModel::flanger, cutoff | rate | depth, "NOTCH FREQ", "FEEDBACK", "FRACTIONAL DELAY",
      "A fractional-delay comb with a continuously swept series of notches. Rate and Depth shape motion while "
      "Feedback sharpens the metallic peaks." },
    { FilterModel::barberFlange, cutoff | rate | bdown, "NOTCH FREQ", "FEEDBACK", "ENDLESS DELAY MOTION",
      "An endless flanger combining fractional delay with barberpole phase motion. Rate controls direction and "
      "speed; Feedback extends the illusion." },
    { FilterModel::comb, cutoff, "NOTCH FREQ", "FEEDBACK", "STATIC MULTINOTCH",
      "A static fractional-delay comb producing a harmonic series of peaks and notches. Notch Frequency sets "
      "spacing while Feedback controls sharpness and decay." },
} };

// A model added to the catalogue without a row here fails the build.
static_assert (modelPanels.size() == modelCatalogue.size(), "one panel per model choice");

// Rules that every row keeps: rows in choice order; one hero knob; character goes with drive; the
// oversampling box shows exactly where the choice acts.
constexpr bool rowsAreConsistent() noexcept
{
    // Run at compile time by the static_assert below, so any row that returns false stops the
    // build.
    for (std::size_t m = 0; m < modelPanels.size(); ++m)
    {
        if (static_cast<std::size_t> (modelPanels[m].model) != m)
            return false;

        const auto set = modelPanels[m].controls;

        // Exactly one hero knob: cutoff and shift must differ. The shifter row is the only one
        // with shift.
        if (shows (set, cutoff) == shows (set, shift))
            return false;

        // Drive and character show together or not at all.
        if (shows (set, drive) != shows (set, character))
            return false;

        // The oversampling box shows exactly where the catalogue marks the model as oversampled.
        if (shows (set, oversampling) != modelCatalogue[m].oversampled)
            return false;
    }

    return true;
}

static_assert (rowsAreConsistent(), "a model panel breaks a visibility rule");

// The row for a model index; indices outside the list take the nearest row.
constexpr const ModelPanel& panelForModel (int model) noexcept
{
    // Out-of-range indices take the nearest row: -1 gives row 0, and 18 gives row 17.
    const auto last = static_cast<int> (modelPanels.size()) - 1;
    return modelPanels[static_cast<std::size_t> (model < 0 ? 0 : (model > last ? last : model))];
}
} // namespace model_panels
