/*
 * Checks, model by model, which fields of the processor's ModelStateBank one 64-sample block
 * writes and with what values. Each Row picks a model and some parameters. runRow applies the
 * in-range ones through the parameters and the rest as raw stores, stamps every field in allFields
 * on both channels with a mark, then runs the block in stereo or mono. The first test expects each
 * field of the row's family on an existing channel to hold the row's figure or a fresh instance's,
 * and every other field to still hold its mark. The second test stores NaN into the played
 * parameters and expects the targets a default instance gets.
 */
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

using namespace testutil;

// What one block writes into the model records: for each model, the targets and settings of its
// family's records, only on the channels the layout has, and nothing anywhere else.
namespace
{
// Passed both to prepare and to testSignal, so the block and its input agree on the rate.
constexpr double hostRate = 48000.0;

// Lets enum choices sit in the Setting (float) and Expected (double) tables as plain numbers, so a
// figure compares with what Field::read returns.
template <typename Enum>
constexpr int valueOf (Enum e)
{
    return static_cast<int> (e);
}

// One field a block may write, reached through its member: a control's target or a plain setting.
struct Field
{
    // Compared as text with Row::family and with the keys of freshFigures, so the spelling must
    // match those exactly.
    std::string family;
    std::string name;
    // True only for bool settings. markFor then seeds 0 or 1 instead of untouchedMark, since a
    // bool cannot hold -12345.
    bool isSwitch;
    // Returns the field as a double whatever its own type, so the test compares every field with
    // one closeTo.
    std::function<double (const ModelStateBank&, size_t ch)> read;
    // Used only to stamp marks into the bank before the block runs.
    std::function<void (ModelStateBank&, size_t ch, double)> write;
};

// A pointer to a ModelStateBank member of type PerChannel<Record>. Applying it to a bank and
// indexing with ch reaches one channel's record.
template <typename Record>
using Records = ModelStateBank::PerChannel<Record> ModelStateBank::*;

// Owner is Record or a base of it (the designed low-passes share their cutoff).
template <typename Record, typename Owner>
Field control (const char* family, Records<Record> records, const char* name, SmoothedControl Owner::*member)
{
    // Both lambdas copy the two member pointers, so the Field does not depend on this call. Read
    // and write go from the bank to the channel's record to the SmoothedControl and touch only its
    // target.
    return { family, name, false,
             [=] (const ModelStateBank& bank, size_t ch) { return ((bank.*records)[ch].*member).target; },
             [=] (ModelStateBank& bank, size_t ch, double value) { ((bank.*records)[ch].*member).target = value; } };
}

// T is the member's own type. isSwitch comes out true exactly when T is bool.
template <typename Record, typename Owner, typename T>
Field setting (const char* family, Records<Record> records, const char* name, T Owner::*member)
{
    // Values pass through double. For a bool member, static_cast turns 0.0 into false and any
    // other value into true, and reading gives back 0.0 or 1.0.
    return { family, name, std::is_same_v<T, bool>,
             [=] (const ModelStateBank& bank, size_t ch) { return static_cast<double> ((bank.*records)[ch].*member); },
             [=] (ModelStateBank& bank, size_t ch, double value)
             { (bank.*records)[ch].*member = static_cast<T> (value); } };
}

// Every field the frame writes, family by family.
const std::vector<Field>& allFields()
{
    using B = ModelStateBank;
    // Built on the first call. A field left out of this list is neither marked nor checked. Every
    // field listed for a family needs a figure in each row of that family, else the first ASSERT
    // in the test fails.
    static const std::vector<Field> fields{
        control ("analogStates", &B::analogStates, "cutoff", &AnalogLadderState::cutoff),
        control ("analogStates", &B::analogStates, "resonance", &AnalogLadderState::resonance),
        control ("analogStates", &B::analogStates, "driveGain", &AnalogLadderState::driveGain),
        control ("analogStates", &B::analogStates, "character", &AnalogLadderState::character),
        setting ("analogStates", &B::analogStates, "model", &AnalogLadderState::model),
        setting ("analogStates", &B::analogStates, "quality", &AnalogLadderState::quality),
        setting ("analogStates", &B::analogStates, "mode", &AnalogLadderState::mode),
        setting ("analogStates", &B::analogStates, "bassCompensation", &AnalogLadderState::bassCompensation),
        setting ("analogStates", &B::analogStates, "adaa", &AnalogLadderState::adaa),

        control ("phaserStates", &B::phaserStates, "cutoff", &PhaserState::cutoff),
        control ("phaserStates", &B::phaserStates, "feedback", &PhaserState::feedback),
        control ("phaserStates", &B::phaserStates, "lfoRate", &PhaserState::lfoRate),
        control ("phaserStates", &B::phaserStates, "depth", &PhaserState::depth),

        control ("chebyshevStates", &B::chebyshevStates, "cutoff", &ChebyshevState::cutoff),
        control ("chebyshevStates", &B::chebyshevStates, "rippleDb", &ChebyshevState::rippleDb),

        control ("barberpoleStates", &B::barberpoleStates, "cutoff", &BarberpoleState::cutoff),
        control ("barberpoleStates", &B::barberpoleStates, "feedback", &BarberpoleState::feedback),
        control ("barberpoleStates", &B::barberpoleStates, "shiftRate", &BarberpoleState::shiftRate),
        setting ("barberpoleStates", &B::barberpoleStates, "down", &BarberpoleState::down),

        control ("svfStates", &B::svfStates, "cutoff", &SvfState::cutoff),
        control ("svfStates", &B::svfStates, "resonance", &SvfState::resonance),
        setting ("svfStates", &B::svfStates, "svfMode", &SvfState::svfMode),
        setting ("svfStates", &B::svfStates, "iterations", &SvfState::iterations),

        control ("ellipticStates", &B::ellipticStates, "cutoff", &EllipticState::cutoff),
        control ("ellipticStates", &B::ellipticStates, "rippleDb", &EllipticState::rippleDb),

        control ("shifterStates", &B::shifterStates, "shift", &ShifterState::shift),
        control ("shifterStates", &B::shifterStates, "feedback", &ShifterState::feedback),

        control ("butterworthStates", &B::butterworthStates, "cutoff", &ButterworthState::cutoff),
        control ("butterworthStates", &B::butterworthStates, "resonance", &ButterworthState::resonance),
        setting ("butterworthStates", &B::butterworthStates, "svfMode", &ButterworthState::svfMode),

        control ("chebyIIStates", &B::chebyIIStates, "cutoff", &ChebyIIState::cutoff),
        control ("chebyIIStates", &B::chebyIIStates, "attenuationDb", &ChebyIIState::attenuationDb),

        control ("flangerStates", &B::flangerStates, "cutoff", &FlangerState::cutoff),
        control ("flangerStates", &B::flangerStates, "feedback", &FlangerState::feedback),
        control ("flangerStates", &B::flangerStates, "lfoRate", &FlangerState::lfoRate),
        control ("flangerStates", &B::flangerStates, "depth", &FlangerState::depth),
        setting ("flangerStates", &B::flangerStates, "barber", &FlangerState::barber),
        setting ("flangerStates", &B::flangerStates, "down", &FlangerState::down),
    };
    return fields;
}

// A parameter value set through the parameter as a host would, or, for values outside its range,
// stored straight into the raw value the processor reads.
struct Setting
{
    // Used both by setPlain and by getRawParameterValue, so it must be a parameter ID of the
    // processor.
    const char* id;
    // A plain value in the parameter's own units (Hz, dB, a choice index), not a normalised one.
    float value;
    // Defaults to false, so a braced {id, value} is an in-range setting; only outside() sets it.
    bool outsideRange = false;
};

// Marks the value for a raw store, which the parameter neither limits nor snaps, so the test sees
// how the processor's own conversions treat it.
Setting outside (const char* id, float value)
{
    return { id, value, true };
}

struct Expected
{
    // Matched by text against Field::name within the row's family.
    const char* field;
    // The field's figure as a double; an enum figure is its int value.
    double value;
};

struct Row
{
    // The label for SCOPED_TRACE and for failure messages.
    const char* what;
    // May lie outside 0 .. numFilterModels (the table uses 20 and -1). runRow then stores it raw,
    // since the choice parameter would limit it.
    int model;
    // Applied in list order, split by runRow into in-range values set before prepare and raw
    // stores made after it.
    std::vector<Setting> settings;
    // The only family whose fields may change. Every other family's fields must keep their marks.
    const char* family;
    std::vector<Expected> expected; // where the figures differ from a fresh instance's
};

// Static, so the reference it returns outlives the call. An unknown family gets this empty list,
// so none of its fields finds a figure.
const std::vector<Expected>& noExpected()
{
    static const std::vector<Expected> none;
    return none;
}

// What each family gets from the parameters of a fresh instance (resonance 0.2, rate 0.3 Hz,
// depth 0.7, modes and switches at their defaults). The analog feedback gain and model depend on
// the model, so every analog row gives them.
const std::vector<Expected>& freshFigures (const std::string& family)
{
    // Read once, when the static map below is built on the first call; later calls reuse that map.
    const int lp24 = valueOf (FilterMode::lp24);
    const int normal = valueOf (SolverQuality::normal);
    const int svfLow = valueOf (SvfMode::lowPass);
    // The default resonance of 0.2 gives the derived figures: feedback 0.95 × 0.2 = 0.19,
    // Chebyshev ripple 12 × 0.2 = 2.4 dB, elliptic ripple 3 × 0.2 = 0.6 dB, Cheby II attenuation
    // 90 − 60 × 0.2 = 78 dB. Normal quality gives 4 SVF iterations.
    static const std::map<std::string, std::vector<Expected>> figures{
        { "analogStates",
          { { "cutoff", 1000.0 },
            { "driveGain", 1.0 },
            { "character", 0.0 },
            { "quality", normal },
            { "mode", lp24 },
            { "bassCompensation", 1.0 },
            { "adaa", 0.0 } } },
        { "phaserStates", { { "cutoff", 1000.0 }, { "feedback", 0.19 }, { "lfoRate", 0.3 }, { "depth", 0.7 } } },
        { "chebyshevStates", { { "cutoff", 1000.0 }, { "rippleDb", 2.4 } } },
        { "barberpoleStates", { { "cutoff", 1000.0 }, { "feedback", 0.19 }, { "shiftRate", 0.3 }, { "down", 0.0 } } },
        { "svfStates", { { "cutoff", 1000.0 }, { "resonance", 0.2 }, { "svfMode", svfLow }, { "iterations", 4.0 } } },
        { "ellipticStates", { { "cutoff", 1000.0 }, { "rippleDb", 0.6 } } },
        { "shifterStates", { { "shift", 0.0 }, { "feedback", 0.19 } } },
        { "butterworthStates", { { "cutoff", 1000.0 }, { "resonance", 0.2 }, { "svfMode", svfLow } } },
        { "chebyIIStates", { { "cutoff", 1000.0 }, { "attenuationDb", 78.0 } } },
        { "flangerStates",
          { { "cutoff", 1000.0 },
            { "feedback", 0.19 },
            { "lfoRate", 0.3 },
            { "depth", 0.7 },
            { "barber", 0.0 },
            { "down", 0.0 } } },
    };
    // An unknown family falls back to the empty list rather than throwing.
    const auto found = figures.find (family);
    return found != figures.end() ? found->second : noExpected();
}

// Expected figures worked out by hand from the conversions.
const std::vector<Row>& rows()
{
    // 36 dB in the Transistor row works the same way: 10^(36/20) ≈ 63.0957.
    constexpr double driveGain12dB = 3.9810717055349722; // 10^(12/20)
    // The analog figures imply the ceilings. Classic at the default 0.2 gives 0.92, a ceiling of
    // 4.6, as do OTA (1.0 → 4.6), Transistor (0.5 → 2.3) and both out-of-list model values. Clean
    // gives 0.7994, Sallen-Key 0.46 and 8-Pole 0.434. Diode gives 3.91, so its raw 1.5 would be
    // about 29.3 but is held to 20.
    const int clean = valueOf (FilterModel::clean), classic = valueOf (FilterModel::classic),
              ota = valueOf (FilterModel::ota), transistor = valueOf (FilterModel::transistor),
              diode = valueOf (FilterModel::diode), sallenKey = valueOf (FilterModel::sallenKey),
              eightPole = valueOf (FilterModel::eightPole);
    // Analog rows expect these modes unchanged. SVF and Butterworth rows expect them folded: bp12
    // and bp24 to band, hp12 and hp24 to high, notch and a raw 9 to notch, a raw -2 to low.
    const int lp12 = valueOf (FilterMode::lp12), bp24 = valueOf (FilterMode::bp24), bp12 = valueOf (FilterMode::bp12),
              hp24 = valueOf (FilterMode::hp24), hp12 = valueOf (FilterMode::hp12), notch = valueOf (FilterMode::notch);
    // The SVF rows tie quality to Newton iterations: draft 0, normal 4, ultra 12. A raw 7 is
    // treated as ultra and gives 12.
    const int draft = valueOf (SolverQuality::draft), normal = valueOf (SolverQuality::normal),
              ultra = valueOf (SolverQuality::ultra);
    const int svfLow = valueOf (SvfMode::lowPass), svfBand = valueOf (SvfMode::bandPass),
              svfHigh = valueOf (SvfMode::highPass), svfNotch = valueOf (SvfMode::notch);

    // Each row lists only figures that differ from freshFigures. Worked limits: Chebyshev 12 × 0 =
    // 0 is held at 0.05 dB and 12 × 2 = 24 at 12. Cheby II 90 − 60 × 2 = −30 is held at 20, and 90
    // − 60 × (−1) = 150 at 100. The 8-Pole drive of −200 dB gives a gain of 1e-10, which closeTo's
    // absolute 1e-6 accepts as 0.0.
    static const std::vector<Row> table{
        // Analog models: the feedback gain is the resonance times the model's ceiling.
        { "Clean ignores drive and character",
          clean,
          { { "cutoff", 2500.0f },
            { "drive", 12.0f },
            { "character", 0.4f },
            { "quality", float (ultra) },
            { "mode", float (hp12) },
            { "comp", 0.0f },
            { "adaa", 1.0f } },
          "analogStates",
          { { "cutoff", 2500.0 },
            { "resonance", 0.7994 },
            { "model", clean },
            { "quality", ultra },
            { "mode", hp12 },
            { "bassCompensation", 0.0 },
            { "adaa", 1.0 } } },
        { "Classic reads drive and character; the mode reaches the ladder unmapped",
          classic,
          { { "drive", 12.0f }, { "character", 0.4f }, { "quality", float (draft) }, { "mode", float (bp24) } },
          "analogStates",
          { { "resonance", 0.92 },
            { "driveGain", driveGain12dB },
            { "character", 0.4 },
            { "model", classic },
            { "quality", draft },
            { "mode", bp24 } } },
        { "OTA at full resonance",
          ota,
          { { "resonance", 1.0f }, { "character", 1.0f }, { "mode", float (notch) } },
          "analogStates",
          { { "resonance", 4.6 }, { "character", 1.0 }, { "model", ota }, { "mode", notch } } },
        { "Transistor at its loudest drive",
          transistor,
          { { "cutoff", 300.0f }, { "resonance", 0.5f }, { "drive", 36.0f } },
          "analogStates",
          { { "cutoff", 300.0 }, { "resonance", 2.3 }, { "driveGain", 63.09573444801933 }, { "model", transistor } } },
        { "Diode", diode, {}, "analogStates", { { "resonance", 3.91 }, { "model", diode } } },
        { "Diode beyond the resonance range stops at a feedback gain of 20",
          diode,
          { outside ("resonance", 1.5f) },
          "analogStates",
          { { "resonance", 20.0 }, { "model", diode } } },
        { "Sallen-Key",
          sallenKey,
          { { "quality", float (ultra) } },
          "analogStates",
          { { "resonance", 0.46 }, { "model", sallenKey }, { "quality", ultra } } },
        { "8-Pole; character and drive outside their ranges are limited",
          eightPole,
          { outside ("character", 2.0f), outside ("drive", -200.0f) },
          "analogStates",
          { { "resonance", 0.434 }, { "driveGain", 0.0 }, { "character", 1.0 }, { "model", eightPole } } },
        { "A model value past the list runs the analog family with the default ceiling",
          20,
          { { "resonance", 0.5f }, { "drive", 12.0f }, outside ("character", -1.0f) },
          "analogStates",
          { { "resonance", 2.3 }, { "driveGain", driveGain12dB }, { "model", 20.0 } } },
        { "A negative model value too",
          -1,
          { { "resonance", 1.0f } },
          "analogStates",
          { { "resonance", 4.6 }, { "model", -1.0 } } },

        // Phaser: feedback is 0.95 of the resonance; rate and depth as set.
        { "Phaser",
          valueOf (FilterModel::phaser),
          { { "cutoff", 2500.0f }, { "rate", 2.0f }, { "depth", 0.4f } },
          "phaserStates",
          { { "cutoff", 2500.0 }, { "lfoRate", 2.0 }, { "depth", 0.4 } } },
        { "Phaser outside the ranges: the cutoff unlimited, the rest limited",
          valueOf (FilterModel::phaser),
          { outside ("cutoff", 30000.0f), outside ("resonance", -0.5f), outside ("rate", 50.0f),
            outside ("depth", 1.5f) },
          "phaserStates",
          { { "cutoff", 30000.0 }, { "feedback", 0.0 }, { "lfoRate", 20.0 }, { "depth", 1.0 } } },

        // Chebyshev: ripple is twelve times the resonance, from 0.05 dB to 12 dB.
        { "Chebyshev",
          valueOf (FilterModel::chebyshev),
          { { "cutoff", 2500.0f } },
          "chebyshevStates",
          { { "cutoff", 2500.0 } } },
        { "Chebyshev at zero resonance keeps the smallest ripple",
          valueOf (FilterModel::chebyshev),
          { { "resonance", 0.0f } },
          "chebyshevStates",
          { { "rippleDb", 0.05 } } },
        { "Chebyshev beyond full resonance",
          valueOf (FilterModel::chebyshev),
          { outside ("resonance", 2.0f) },
          "chebyshevStates",
          { { "rippleDb", 12.0 } } },

        // Barber-pole: the cutoff itself is held to 20 Hz .. 20 kHz.
        { "Barberpole sweeping down",
          valueOf (FilterModel::barberpole),
          { { "cutoff", 2500.0f }, { "rate", 2.0f }, { "bdown", 1.0f } },
          "barberpoleStates",
          { { "cutoff", 2500.0 }, { "shiftRate", 2.0 }, { "down", 1.0 } } },
        { "Barberpole above the audible band",
          valueOf (FilterModel::barberpole),
          { outside ("cutoff", 30000.0f), outside ("rate", 50.0f) },
          "barberpoleStates",
          { { "cutoff", 20000.0 }, { "shiftRate", 20.0 } } },
        { "Barberpole below the audible band",
          valueOf (FilterModel::barberpole),
          { outside ("cutoff", 5.0f), outside ("rate", -3.0f), outside ("resonance", 2.0f) },
          "barberpoleStates",
          { { "cutoff", 20.0 }, { "feedback", 0.95 }, { "shiftRate", 0.0 } } },

        // SVF: the mode folds to four responses, the quality picks the Newton steps.
        { "SVF in Draft",
          valueOf (FilterModel::svf),
          { { "cutoff", 2500.0f }, { "mode", float (bp12) }, { "quality", float (draft) } },
          "svfStates",
          { { "cutoff", 2500.0 }, { "svfMode", svfBand }, { "iterations", 0.0 } } },
        { "SVF in Normal",
          valueOf (FilterModel::svf),
          { { "resonance", 0.7f }, { "mode", float (hp24) }, { "quality", float (normal) } },
          "svfStates",
          { { "resonance", 0.7 }, { "svfMode", svfHigh }, { "iterations", 4.0 } } },
        { "SVF in Ultra",
          valueOf (FilterModel::svf),
          { { "mode", float (notch) }, { "quality", float (ultra) } },
          "svfStates",
          { { "svfMode", svfNotch }, { "iterations", 12.0 } } },
        { "SVF with values past the choices",
          valueOf (FilterModel::svf),
          { outside ("mode", 9.0f), outside ("quality", 7.0f), outside ("resonance", 1.5f) },
          "svfStates",
          { { "resonance", 1.0 }, { "svfMode", svfNotch }, { "iterations", 12.0 } } },
        { "SVF with a negative mode",
          valueOf (FilterModel::svf),
          { outside ("mode", -2.0f), { "quality", float (draft) } },
          "svfStates",
          { { "svfMode", svfLow }, { "iterations", 0.0 } } },

        // Elliptic: ripple is three times the resonance, from 0.01 dB to 3 dB.
        { "Elliptic",
          valueOf (FilterModel::elliptic),
          { { "cutoff", 2500.0f } },
          "ellipticStates",
          { { "cutoff", 2500.0 } } },
        { "Elliptic at zero resonance",
          valueOf (FilterModel::elliptic),
          { { "resonance", 0.0f } },
          "ellipticStates",
          { { "rippleDb", 0.01 } } },
        { "Elliptic beyond full resonance",
          valueOf (FilterModel::elliptic),
          { outside ("resonance", 2.0f) },
          "ellipticStates",
          { { "rippleDb", 3.0 } } },

        // Shifter: no cutoff, the shift in Hz within +-2 kHz.
        { "Shifter",
          valueOf (FilterModel::shifter),
          { { "cutoff", 2500.0f }, { "shift", 150.0f } },
          "shifterStates",
          { { "shift", 150.0 } } },
        { "Shifter beyond +2 kHz",
          valueOf (FilterModel::shifter),
          { outside ("shift", 5000.0f), { "resonance", 1.0f } },
          "shifterStates",
          { { "shift", 2000.0 }, { "feedback", 0.95 } } },
        { "Shifter below -2 kHz",
          valueOf (FilterModel::shifter),
          { outside ("shift", -5000.0f) },
          "shifterStates",
          { { "shift", -2000.0 } } },

        // Butterworth: the resonance as it is, the mode folded like the SVF's.
        { "Butterworth LP 12",
          valueOf (FilterModel::butterworth),
          { { "cutoff", 2500.0f }, { "mode", float (lp12) } },
          "butterworthStates",
          { { "cutoff", 2500.0 } } },
        { "Butterworth BP 24",
          valueOf (FilterModel::butterworth),
          { { "mode", float (bp24) } },
          "butterworthStates",
          { { "svfMode", svfBand } } },
        { "Butterworth HP 12 below zero resonance",
          valueOf (FilterModel::butterworth),
          { { "mode", float (hp12) }, outside ("resonance", -1.0f) },
          "butterworthStates",
          { { "resonance", 0.0 }, { "svfMode", svfHigh } } },
        { "Butterworth Notch",
          valueOf (FilterModel::butterworth),
          { { "mode", float (notch) }, { "resonance", 1.0f } },
          "butterworthStates",
          { { "resonance", 1.0 }, { "svfMode", svfNotch } } },

        // Cheby II: stop-band attenuation 90 dB less 60 dB per unit of resonance, within 20 .. 100 dB.
        { "Cheby II",
          valueOf (FilterModel::chebyII),
          { { "cutoff", 2500.0f } },
          "chebyIIStates",
          { { "cutoff", 2500.0 } } },
        { "Cheby II at zero resonance",
          valueOf (FilterModel::chebyII),
          { { "resonance", 0.0f } },
          "chebyIIStates",
          { { "attenuationDb", 90.0 } } },
        { "Cheby II at full resonance",
          valueOf (FilterModel::chebyII),
          { { "resonance", 1.0f } },
          "chebyIIStates",
          { { "attenuationDb", 30.0 } } },
        { "Cheby II far beyond full resonance",
          valueOf (FilterModel::chebyII),
          { outside ("resonance", 2.0f) },
          "chebyIIStates",
          { { "attenuationDb", 20.0 } } },
        { "Cheby II below zero resonance",
          valueOf (FilterModel::chebyII),
          { outside ("resonance", -1.0f) },
          "chebyIIStates",
          { { "attenuationDb", 100.0 } } },

        // The flanger family: one record, three models.
        { "Flanger",
          valueOf (FilterModel::flanger),
          { { "cutoff", 2500.0f }, { "rate", 2.0f }, { "depth", 0.4f }, { "bdown", 1.0f } },
          "flangerStates",
          { { "cutoff", 2500.0 }, { "lfoRate", 2.0 }, { "depth", 0.4 }, { "down", 1.0 } } },
        { "Flanger outside the ranges",
          valueOf (FilterModel::flanger),
          { outside ("cutoff", 5.0f), outside ("resonance", 2.0f), outside ("rate", 50.0f), outside ("depth", -1.0f) },
          "flangerStates",
          { { "cutoff", 20.0 }, { "feedback", 0.95 }, { "lfoRate", 20.0 }, { "depth", 0.0 } } },
        { "Flanger at full depth",
          valueOf (FilterModel::flanger),
          { { "depth", 1.0f } },
          "flangerStates",
          { { "depth", 1.0 } } },
        { "Barber Flange beyond full depth",
          valueOf (FilterModel::barberFlange),
          { outside ("depth", 1.5f) },
          "flangerStates",
          { { "depth", 1.0 }, { "barber", 1.0 } } },
        { "Barber Flange",
          valueOf (FilterModel::barberFlange),
          { outside ("cutoff", 30000.0f), { "rate", 2.0f }, { "depth", 0.4f } },
          "flangerStates",
          { { "cutoff", 20000.0 }, { "lfoRate", 2.0 }, { "depth", 0.4 }, { "barber", 1.0 } } },
        { "Comb ignores rate and depth",
          valueOf (FilterModel::comb),
          { { "rate", 2.0f }, { "depth", 0.4f }, { "bdown", 1.0f } },
          "flangerStates",
          { { "lfoRate", 0.0 }, { "depth", 0.0 }, { "down", 1.0 } } },
    };
    return table;
}

// A linear search where the first match wins, so a repeated name in a row's list hides the later
// ones. The pointer points into a static vector and stays valid.
const Expected* findIn (const std::vector<Expected>& figures, const std::string& name)
{
    for (const auto& e : figures)
        if (name == e.field)
            return &e;
    return nullptr;
}

// The figure a row expects in a field: its own where it gives one, else a fresh instance's.
const Expected* findExpected (const Row& row, const Field& field)
{
    // No figure for another family's field tells the caller that the field must keep its mark.
    if (field.family != row.family)
        return nullptr;
    // A row's own figure overrides the fresh instance's.
    if (const auto* own = findIn (row.expected, field.name))
        return own;
    return findIn (freshFigures (row.family), field.name);
}

// A value no conversion can produce, so a field still holding it was not written.
constexpr double untouchedMark = -12345.0;

// Switches can only hold two values: a selected family's switch starts opposite to what it should
// become; all others start on.
double markFor (const Row& row, const Field& field)
{
    // Controls and numeric settings start at the mark regardless of family.
    if (!field.isSwitch)
        return untouchedMark;
    // The test compares unwritten fields with this same result, so the start value is also what a
    // "not written" check expects.
    const auto* expected = findExpected (row, field);
    return expected != nullptr ? (expected->value > 0.5 ? 0.0 : 1.0) : 1.0;
}

void apply (ZylAudioProcessor& processor, const Setting& s)
{
    // Stores the float the processor reads directly, with no range limit or snapping by the
    // parameter.
    if (s.outsideRange)
        processor.apvts.getRawParameterValue (s.id)->store (s.value);
    else
        setPlain (processor, s.id, s.value);
}

// A fresh processor in the given layout with the row's parameters, every field marked, then one block.
void runRow (ZylAudioProcessor& processor, const Row& row, int channels)
{
    // An in-list model goes through the parameter before prepare. An out-of-list one can only be
    // stored raw, after prepare, like the other out-of-range values.
    const bool modelInList = row.model >= 0 && row.model < numFilterModels;
    if (modelInList)
        setPlain (processor, "model", static_cast<float> (row.model));
    for (const auto& s : row.settings)
        if (!s.outsideRange)
            apply (processor, s);
    prepare (processor, hostRate, 64, channels);
    if (!modelInList)
        processor.apvts.getRawParameterValue ("model")->store (static_cast<float> (row.model));
    for (const auto& s : row.settings)
        if (s.outsideRange)
            apply (processor, s);

    // Marks go in after prepare and the settings, so nothing the processor sets up earlier can
    // pass for a write by the block. Both channels are marked even in mono, so a write to channel
    // 1 shows.
    for (const auto& field : allFields())
        for (size_t ch = 0; ch < 2; ++ch)
            field.write (processor.models, ch, markFor (row, field));

    // One 64-sample block; in mono the buffer has a single channel.
    const auto signal = testSignal (64, hostRate);
    run (processor, std::vector<std::vector<float>> (static_cast<size_t> (channels), signal), { 64 });
}

bool closeTo (double actual, double expected)
{
    // Relative tolerance of 1e-6, but never tighter than 1e-6 absolute. For example, 20000 allows
    // 0.02 and 0.19 allows 1e-6.
    return std::abs (actual - expected) <= 1.0e-6 * std::max (1.0, std::abs (expected));
}
} // namespace

TEST (TargetTable, EachModelWritesItsFamilysTargetsOnTheActiveChannelsOnly)
{
    for (const auto& row : rows())
    {
        // The table itself: every field of the family has a figure.
        for (const auto& field : allFields())
        {
            // ASSERT inside the row loop ends the whole test at the first missing figure, before
            // any processor runs for that row.
            if (field.family == row.family)
            {
                ASSERT_NE (findExpected (row, field), nullptr) << row.what << ": no figure for " << field.name;
            }
        }

        // Stereo first, then mono, each in its own fresh processor, so marks and targets from one
        // layout cannot carry into the other.
        for (const int channels : { 2, 1 })
        {
            SCOPED_TRACE (std::string (row.what) + (channels == 1 ? ", mono" : ", stereo"));
            ZylAudioProcessor processor;
            runRow (processor, row, channels);

            for (const auto& field : allFields())
                for (size_t ch = 0; ch < 2; ++ch)
                {
                    const double actual = field.read (processor.models, ch);
                    const auto* expected = findExpected (row, field);
                    const std::string where = field.family + "[" + std::to_string (ch) + "]." + field.name;
                    // A figure is checked only for the row's family on a channel the layout has.
                    // Channel 1 in mono and every other family fall to the mark check.
                    if (expected != nullptr && ch < static_cast<size_t> (channels))
                    {
                        EXPECT_TRUE (closeTo (actual, expected->value))
                            << where << " is " << actual << ", expected " << expected->value;
                    }
                    else
                    {
                        // Exact comparison: a field nothing wrote gives back exactly what markFor
                        // stamped.
                        EXPECT_EQ (actual, markFor (row, field)) << where << " was written";
                    }
                }
        }
    }
}

// A parameter that holds no number acts as its default, so a broken automation value sounds like
// a fresh instance rather than silence or a stuck filter, and not like the last value it held. (A
// fresh instance holds the skewed defaults to within float rounding of their round trip through
// the normalised range.)
TEST (TargetTable, ValuesThatAreNotNumbersGiveTheTargetsOfTheDefaults)
{
    // Stored raw below, since a parameter set through the host path would not hold it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every one away from its default, so that a field keeping what these wrote is seen.
    const std::vector<Setting> played{
        { "cutoff", 2500.0f },
        { "resonance", 0.8f },
        { "drive", 12.0f },
        { "character", 0.4f },
        { "rate", 2.0f },
        { "depth", 0.4f },
        { "shift", 150.0f },
        { "mode", float (valueOf (FilterMode::hp12)) },
        { "quality", float (valueOf (SolverQuality::ultra)) },
        { "oversampling", 2.0f }, // "2x"
        { "comp", 0.0f },
        { "adaa", 1.0f },
        { "bdown", 1.0f },
        { "output", -6.0f },
        { "mix", 50.0f },
    };

    // Covers only models in the list; out-of-list values are checked in the table test.
    for (int model = 0; model < numFilterModels; ++model)
    {
        // fresh keeps every default except the model and gives the reference targets. broken plays
        // the values, then gets NaN in each.
        ZylAudioProcessor fresh;
        ZylAudioProcessor broken;
        for (auto* processor : { &fresh, &broken })
        {
            // Both processors get the same model and preparation, so any difference comes from the
            // played and NaN values.
            setPlain (*processor, "model", static_cast<float> (model));
            prepare (*processor, hostRate, 64);
        }
        const auto signal = testSignal (64, hostRate);
        // One block in fresh sets the targets that broken must match later.
        run (fresh, { signal, signal }, { 64 });

        for (const auto& s : played)
            apply (broken, s);
        run (broken, { signal, signal }, { 64 });
        // Counts channel-0 fields that the played values moved. Zero would mean the NaN step could
        // not tell "kept the last value" from "went to the default".
        int fieldsPlayedAway = 0;
        for (const auto& field : allFields())
            if (!closeTo (field.read (broken.models, 0), field.read (fresh.models, 0)))
                ++fieldsPlayedAway;
        EXPECT_GT (fieldsPlayedAway, 0) << "model " << model << ": the values played first match the defaults";

        // The model parameter is not in played, so it keeps its value and the same family stays
        // selected.
        for (const auto& s : played)
            broken.apvts.getRawParameterValue (s.id)->store (nan);
        const auto brokenOut = run (broken, { signal, signal }, { 64 });

        // Compares every family on both channels, so a NaN reaching a field of a family the model
        // does not use also fails.
        for (const auto& field : allFields())
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const double actual = field.read (broken.models, ch);
                const double expected = field.read (fresh.models, ch);
                EXPECT_TRUE (closeTo (actual, expected))
                    << "model " << model << ", " << field.family << "[" << ch << "]." << field.name << " is " << actual
                    << ", expected " << expected;
            }
        // Output, oversampling and mix hold NaN too and write no field here, so only the output
        // samples show whether they are handled. ASSERT stops at the first non-finite sample.
        for (const auto& channel : brokenOut)
            for (const float sample : channel)
                ASSERT_TRUE (std::isfinite (sample)) << "model " << model;
    }
}
