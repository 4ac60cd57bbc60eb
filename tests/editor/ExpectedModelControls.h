/*
 * Lists for each filter model the name, the big knob, the small knobs, the bottom-row choices and
 * toggles, the two captions, the subtitle and the description that the editor is expected to show.
 * expectedModelControls builds the table once, as a function-local static, and hands out a
 * reference that stays valid for the rest of the program. expectedFor picks a row by casting the
 * enum to an index, so row i must describe the model whose value is i. hasEmptyBottomRow says
 * whether a row puts nothing at all under the knobs.
 */
#pragma once

#include "framework/FilterTypes.h"

#include <cstddef>
#include <vector>

// What the window shows for each model, written out here by hand: the oracle for the editor's own
// per-model table. Rows in choice order.
namespace editortest
{
struct ExpectedModelControls
{
    // Enum value that this row describes; it must equal the row's index for expectedFor to find
    // it.
    FilterModel model;
    // Upper-case model name as the panel shows it, e.g. "SALLEN-KEY" or "8-POLE".
    const char* name;
    // Parameter ID of the large knob: "cutoff" for every model except shifter, which uses "shift".
    const char* heroKnob;
    // Parameter IDs of the small knobs; resonance is always first, and the phaser and flanger rows
    // add rate and depth.
    std::vector<const char*> compactColumn; // top to bottom
    // Choice parameters under the knobs; empty for the phaser, Chebyshev, barberpole, elliptic,
    // shifter, Cheby II, flanger, barber flange and comb rows.
    std::vector<const char*> bottomChoices; // left to right
    // Toggle IDs: "comp" on the ladder-type rows, "adaa" only on classic, "bdown" only on the two
    // barber rows.
    std::vector<const char*> bottomToggles; // after the choices
    // Caption of the resonance knob, which the table shows as RESONANCE, FEEDBACK or RIPPLE
    // depending on what the knob does in that model.
    const char* resonanceCaption;
    // Caption of the cutoff knob: CUTOFF, CENTER for the phaser-type rows or NOTCH FREQ for the
    // delay-based rows; the shifter row keeps CUTOFF although its large knob is shift.
    const char* cutoffCaption;
    // Upper-case engine line shown under the name.
    const char* subtitle;
    // Full sentence text compared exactly, so any wording change in the editor must be copied
    // here.
    const char* description;
};

inline const std::vector<ExpectedModelControls>& expectedModelControls()
{
    // Initialised on the first call only, and thread-safe under C++11 static-local rules; later
    // calls return the same vector.
    static const std::vector<ExpectedModelControls> rows{
        { FilterModel::clean,
          "CLEAN",
          "cutoff",
          { "resonance" },
          { "mode", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "LINEAR 4-POLE LADDER",
          "A linear four-pole ladder with a classic 24 dB/oct slope. Smooth resonance and no nonlinear colour keep it "
          "open and transparent." },
        { FilterModel::classic,
          "CLASSIC",
          "cutoff",
          { "resonance", "drive", "character" },
          { "mode", "quality", "oversampling" },
          { "comp", "adaa" },
          "RESONANCE",
          "CUTOFF",
          "NONLINEAR 4-POLE LADDER",
          "A nonlinear four-pole ladder with stage saturation and familiar low-end motion. Drive adds harmonics while "
          "Character shapes their intensity." },
        { FilterModel::ota,
          "OTA",
          "cutoff",
          { "resonance", "drive", "character" },
          { "mode", "quality", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "OTA CASCADE",
          "A four-pole OTA cascade with soft, current-driven saturation. It stays rounded under drive and gives "
          "resonance a fluid, elastic edge." },
        { FilterModel::transistor,
          "TRANSISTOR",
          "cutoff",
          { "resonance", "drive", "character" },
          { "mode", "quality", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "TRANSISTOR LADDER",
          "A Moog-style transistor ladder with nonlinear feedback and stage saturation. Drive and Character turn each "
          "resonant sweep dense and warm." },
        { FilterModel::diode,
          "DIODE",
          "cutoff",
          { "resonance", "drive", "character" },
          { "quality", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "DIODE LADDER",
          "A TB-303-inspired diode ladder with a coupled nonlinear feedback path. Expect acidic resonance, asymmetric "
          "bite and a focused low-pass response." },
        { FilterModel::sallenKey,
          "SALLEN-KEY",
          "cutoff",
          { "resonance", "drive", "character" },
          { "mode", "quality", "oversampling" },
          {},
          "RESONANCE",
          "CUTOFF",
          "DUAL-INTEGRATOR CELL",
          "A two-pole MS-20-style cell with positive feedback and nonlinear saturation. Faster, sharper and more "
          "aggressive than the four-pole ladders." },
        { FilterModel::eightPole,
          "8-POLE",
          "cutoff",
          { "resonance", "drive", "character" },
          { "quality", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "48 DB / OCT LADDER",
          "An eight-pole ladder with an exceptionally steep 48 dB/octave low-pass slope. Dense resonance makes narrow "
          "transitions feel dramatic." },
        { FilterModel::phaser,
          "PHASER",
          "cutoff",
          { "resonance", "rate", "depth" },
          {},
          {},
          "FEEDBACK",
          "CENTER",
          "6-STAGE ALLPASS",
          "Six all-pass stages create moving notches without removing the dry fundamental. Rate and Depth animate the "
          "sweep; Feedback increases intensity." },
        { FilterModel::chebyshev,
          "CHEBYSHEV",
          "cutoff",
          { "resonance" },
          {},
          {},
          "RIPPLE",
          "CUTOFF",
          "8-POLE TYPE I",
          "An eight-pole Type I design with passband ripple and a very steep transition. Ripple trades smoothness for "
          "sharper spectral separation." },
        { FilterModel::barberpole,
          "BARBERPOLE",
          "cutoff",
          { "resonance", "rate" },
          {},
          { "bdown" },
          "FEEDBACK",
          "CENTER",
          "ENDLESS PHASE MOTION",
          "An endlessly rising or falling phaser built from a frequency shifter and phase network. Rate sets motion "
          "while Feedback deepens the continuous sweep." },
        { FilterModel::svf,
          "SVF",
          "cutoff",
          { "resonance" },
          { "mode", "quality", "oversampling" },
          {},
          "RESONANCE",
          "CUTOFF",
          "ANTISATURATED STATE VARIABLE",
          "An antisaturated state-variable filter with stable audio-rate modulation. Its precise multimode response "
          "can move into bounded self-oscillation." },
        { FilterModel::elliptic,
          "ELLIPTIC",
          "cutoff",
          { "resonance" },
          {},
          {},
          "RIPPLE",
          "CUTOFF",
          "6-POLE ELLIPTIC",
          "A six-pole elliptic low-pass with transmission zeros and an extreme transition. Ripple exchanges passband "
          "flatness for stronger rejection." },
        { FilterModel::shifter,
          "SHIFTER",
          "shift",
          { "resonance" },
          {},
          {},
          "FEEDBACK",
          "CUTOFF",
          "SINGLE SIDEBAND",
          "A single-sideband frequency shifter that moves every partial by a fixed amount. Feedback builds metallic, "
          "inharmonic spirals in either direction." },
        { FilterModel::butterworth,
          "BUTTERWORTH",
          "cutoff",
          { "resonance" },
          { "mode" },
          {},
          "RESONANCE",
          "CUTOFF",
          "2ND-KIND BUTTERWORTH",
          "A high-order second-kind Butterworth design with a smooth passband and true resonance. Steep, controlled "
          "and less coloured than ripple-based filters." },
        { FilterModel::chebyII,
          "CHEBY II",
          "cutoff",
          { "resonance" },
          {},
          {},
          "RIPPLE",
          "CUTOFF",
          "6-POLE TYPE II",
          "A six-pole inverse Chebyshev filter with a flat passband and rippled stopband. Transmission zeros deliver "
          "strong rejection beyond cutoff." },
        { FilterModel::flanger,
          "FLANGER",
          "cutoff",
          { "resonance", "rate", "depth" },
          {},
          {},
          "FEEDBACK",
          "NOTCH FREQ",
          "FRACTIONAL DELAY",
          "A fractional-delay comb with a continuously swept series of notches. Rate and Depth shape motion while "
          "Feedback sharpens the metallic peaks." },
        { FilterModel::barberFlange,
          "BARBER FLANGE",
          "cutoff",
          { "resonance", "rate" },
          {},
          { "bdown" },
          "FEEDBACK",
          "NOTCH FREQ",
          "ENDLESS DELAY MOTION",
          "An endless flanger combining fractional delay with barberpole phase motion. Rate controls direction and "
          "speed; Feedback extends the illusion." },
        { FilterModel::comb,
          "COMB",
          "cutoff",
          { "resonance" },
          {},
          {},
          "FEEDBACK",
          "NOTCH FREQ",
          "STATIC MULTINOTCH",
          "A static fractional-delay comb producing a harmonic series of peaks and notches. Notch Frequency sets "
          "spacing while Feedback controls sharpness and decay." },
    };
    return rows;
}

inline const ExpectedModelControls& expectedFor (FilterModel model)
{
    // Precondition: the model's integer value is below the row count (18 rows here); e.g.
    // FilterModel::phaser resolves to index 7.
    return expectedModelControls()[static_cast<std::size_t> (model)];
}

inline bool hasEmptyBottomRow (const ExpectedModelControls& row)
{
    // True only when both lists are empty, as for phaser or comb; sallenKey has choices and
    // barberpole has a toggle, so neither counts as empty.
    return row.bottomChoices.empty() && row.bottomToggles.empty();
}
} // namespace editortest
