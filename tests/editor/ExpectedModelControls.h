#pragma once

#include <vector>

// What the window shows for each model, written out by hand as the product defines it: the oracle
// for the editor's own per-model table.
namespace editortest
{
struct ExpectedModelControls
{
    const char* name;
    const char* heroKnob;
    std::vector<const char*> compactColumn; // top to bottom
    std::vector<const char*> bottomChoices; // left to right
    std::vector<const char*> bottomToggles; // after the choices
    const char* resonanceCaption;
    const char* cutoffCaption;
    const char* subtitle;
};

inline const std::vector<ExpectedModelControls>& expectedModelControls()
{
    static const std::vector<ExpectedModelControls> rows{
        { "CLEAN",
          "cutoff",
          { "resonance" },
          { "mode", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "LINEAR 4-POLE LADDER" },
        { "CLASSIC",
          "cutoff",
          { "resonance", "drive", "character" },
          { "mode", "quality", "oversampling" },
          { "comp", "adaa" },
          "RESONANCE",
          "CUTOFF",
          "NONLINEAR 4-POLE LADDER" },
        { "OTA",
          "cutoff",
          { "resonance", "drive", "character" },
          { "mode", "quality", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "OTA CASCADE" },
        { "TRANSISTOR",
          "cutoff",
          { "resonance", "drive", "character" },
          { "mode", "quality", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "TRANSISTOR LADDER" },
        { "DIODE",
          "cutoff",
          { "resonance", "drive", "character" },
          { "quality", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "DIODE LADDER" },
        { "SALLEN-KEY",
          "cutoff",
          { "resonance", "drive", "character" },
          { "mode", "quality", "oversampling" },
          {},
          "RESONANCE",
          "CUTOFF",
          "DUAL-INTEGRATOR CELL" },
        { "8-POLE",
          "cutoff",
          { "resonance", "drive", "character" },
          { "quality", "oversampling" },
          { "comp" },
          "RESONANCE",
          "CUTOFF",
          "48 DB / OCT LADDER" },
        { "PHASER", "cutoff", { "resonance", "rate", "depth" }, {}, {}, "FEEDBACK", "CENTER", "6-STAGE ALLPASS" },
        { "CHEBYSHEV", "cutoff", { "resonance" }, {}, {}, "RIPPLE", "CUTOFF", "8-POLE TYPE I" },
        { "BARBERPOLE",
          "cutoff",
          { "resonance", "rate" },
          {},
          { "bdown" },
          "FEEDBACK",
          "CENTER",
          "ENDLESS PHASE MOTION" },
        { "SVF",
          "cutoff",
          { "resonance" },
          { "mode", "quality", "oversampling" },
          {},
          "RESONANCE",
          "CUTOFF",
          "ANTISATURATED STATE VARIABLE" },
        { "ELLIPTIC", "cutoff", { "resonance" }, {}, {}, "RIPPLE", "CUTOFF", "6-POLE ELLIPTIC" },
        { "SHIFTER", "shift", { "resonance" }, {}, {}, "FEEDBACK", "CUTOFF", "SINGLE SIDEBAND" },
        { "BUTTERWORTH", "cutoff", { "resonance" }, { "mode" }, {}, "RESONANCE", "CUTOFF", "2ND-KIND BUTTERWORTH" },
        { "CHEBY II", "cutoff", { "resonance" }, {}, {}, "RIPPLE", "CUTOFF", "6-POLE TYPE II" },
        { "FLANGER", "cutoff", { "resonance", "rate", "depth" }, {}, {}, "FEEDBACK", "NOTCH FREQ", "FRACTIONAL DELAY" },
        { "BARBER FLANGE",
          "cutoff",
          { "resonance", "rate" },
          {},
          { "bdown" },
          "FEEDBACK",
          "NOTCH FREQ",
          "ENDLESS DELAY MOTION" },
        { "COMB", "cutoff", { "resonance" }, {}, {}, "FEEDBACK", "NOTCH FREQ", "STATIC MULTINOTCH" },
    };
    return rows;
}

inline bool hasEmptyBottomRow (const ExpectedModelControls& row)
{
    return row.bottomChoices.empty() && row.bottomToggles.empty();
}
} // namespace editortest
