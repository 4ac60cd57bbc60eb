/*
 * These tests check how processModelBlock picks the record family for a model value and how many
 * channels it processes. The first test runs a stereo block through a freshly prepared bank for
 * each model value. It then compares each family's response with that of a copy taken before the
 * call, to see which records moved. The second test counts which channels of a block changed, for
 * several claimed channel counts.
 */
#include "framework/ModelStateBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// Builds a sine of the given level sampled at rate, starting at phase 0.
std::vector<float> tone (size_t length, double frequency, float level = 0.5f)
{
    std::vector<float> samples (length);
    for (size_t i = 0; i < length; ++i)
        samples[i] = level * static_cast<float> (
                                 std::sin (2.0 * 3.141592653589793 * frequency * static_cast<double> (i) / rate));
    return samples;
}

// Delay lines are reserved before the rate is applied; an unprepared flanger record returns 0, so
// otherwise the flanger rows could not show a change.
ModelStateBank preparedBank()
{
    ModelStateBank bank;
    bank.reserveDelayLines (rate);
    bank.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return bank;
}

// One array of records in the bank, reached by its member rather than through the dispatch.
struct FamilyProbe
{
    std::string name;
    // What record ch of this family, as the bank holds it now, makes of the samples (run on a copy,
    // so the bank stays as it is).
    std::function<std::vector<float> (const ModelStateBank&, size_t ch, std::vector<float>)> respond;
};

template <typename Record>
FamilyProbe probe (const char* name, ModelStateBank::PerChannel<Record> ModelStateBank::*records)
{
    // The record is copied before it runs the samples, so probing advances only the copy and the
    // bank passed in is left as it was.
    return { name, [records] (const ModelStateBank& bank, size_t ch, std::vector<float> samples)
             {
                 auto record = (bank.*records)[ch];
                 for (auto& s : samples)
                     s = static_cast<float> (record.process (static_cast<double> (s)));
                 return samples;
             } };
}

// Built once on first use; each name must match a servedBy family string exactly, or that row
// counts no served records.
const std::vector<FamilyProbe>& allFamilies()
{
    static const std::vector<FamilyProbe> families{
        probe ("analogStates", &ModelStateBank::analogStates),
        probe ("phaserStates", &ModelStateBank::phaserStates),
        probe ("chebyshevStates", &ModelStateBank::chebyshevStates),
        probe ("barberpoleStates", &ModelStateBank::barberpoleStates),
        probe ("svfStates", &ModelStateBank::svfStates),
        probe ("ellipticStates", &ModelStateBank::ellipticStates),
        probe ("shifterStates", &ModelStateBank::shifterStates),
        probe ("butterworthStates", &ModelStateBank::butterworthStates),
        probe ("chebyIIStates", &ModelStateBank::chebyIIStates),
        probe ("flangerStates", &ModelStateBank::flangerStates),
    };
    return families;
}

constexpr int valueOf (FilterModel model)
{
    return static_cast<int> (model);
}

// The records that serve each model value.
struct ServedBy
{
    int model;
    const char* family;
};

// Several model values share one family: all seven analog ladders use analogStates, and flanger,
// barberFlange and comb use flangerStates.
const ServedBy servedBy[] = {
    { valueOf (FilterModel::clean), "analogStates" },
    { valueOf (FilterModel::classic), "analogStates" },
    { valueOf (FilterModel::ota), "analogStates" },
    { valueOf (FilterModel::transistor), "analogStates" },
    { valueOf (FilterModel::diode), "analogStates" },
    { valueOf (FilterModel::sallenKey), "analogStates" },
    { valueOf (FilterModel::eightPole), "analogStates" },
    { valueOf (FilterModel::phaser), "phaserStates" },
    { valueOf (FilterModel::chebyshev), "chebyshevStates" },
    { valueOf (FilterModel::barberpole), "barberpoleStates" },
    { valueOf (FilterModel::svf), "svfStates" },
    { valueOf (FilterModel::elliptic), "ellipticStates" },
    { valueOf (FilterModel::shifter), "shifterStates" },
    { valueOf (FilterModel::butterworth), "butterworthStates" },
    { valueOf (FilterModel::chebyII), "chebyIIStates" },
    { valueOf (FilterModel::flanger), "flangerStates" },
    { valueOf (FilterModel::barberFlange), "flangerStates" },
    { valueOf (FilterModel::comb), "flangerStates" },
    // Values outside the list run the analog family.
    { -1, "analogStates" },
    { 20, "analogStates" },
};
} // namespace

TEST (Dispatch, EachModelValueRunsItsOwnFamilyOnEachChannelAndNoOther)
{
    const auto left = tone (512, 440.0);
    const auto right = tone (512, 1234.0);
    const std::vector<float> probeSignal = tone (256, 3000.0);

    for (const auto& row : servedBy)
    {
        SCOPED_TRACE ("model " + std::to_string (row.model) + ", served by " + row.family);
        // Each row starts from a new bank so state advanced by earlier rows cannot leak into its
        // comparisons.
        auto bank = preparedBank();
        // A shifter at rest would hand the tone back nearly as it came.
        bank.shifterStates[0].shift.target = bank.shifterStates[1].shift.target = 300.0;
        // The snapshot that both the expected output and the unchanged families are measured
        // against.
        const ModelStateBank before = bank;

        auto l = left;
        auto r = right;
        float* channels[] = { l.data(), r.data() };
        // Two claimed channels, a block of two channels, and 512 frames.
        processModelBlock (bank, 2, row.model, channels, 2, l.size());
        const std::vector<float>* outputs[] = { &l, &r };
        const std::vector<float>* inputs[] = { &left, &right };

        int served = 0;
        for (const auto& family : allFamilies())
            for (size_t ch = 0; ch < 2; ++ch)
            {
                // A record counts as changed when it answers the same probe differently; its
                // fields are never compared directly.
                const auto responseNow = family.respond (bank, ch, probeSignal);
                const auto responseBefore = family.respond (before, ch, probeSignal);
                if (family.name == row.family)
                {
                    ++served;
                    // Exact equality: the dispatch must give the same output, sample for sample,
                    // as the pre-call record running the input through its own process.
                    EXPECT_EQ (*outputs[ch], family.respond (before, ch, *inputs[ch]))
                        << family.name << "[" << ch << "] did not make channel " << ch;
                    EXPECT_NE (*outputs[ch], *inputs[ch]) << "channel " << ch << " came back untouched";
                    EXPECT_NE (responseNow, responseBefore) << family.name << "[" << ch << "] did not advance";
                }
                else
                {
                    EXPECT_EQ (responseNow, responseBefore) << family.name << "[" << ch << "] ran but is not selected";
                }
            }
        // One match per channel, so a family name that names no records leaves served at 0.
        EXPECT_EQ (served, 2) << "no records named " << row.family;
    }
}

TEST (Dispatch, NeverTouchesMoreChannelsThanItHasRecordsOrTheBlockHas)
{
    struct Case
    {
        int channelCount;
        size_t blockChannels;
        size_t expectedProcessed;
    };
    // The expected count is min(max(count, 0), 2 records, block channels): {3, 4, 2} is limited to
    // 2 by the records, {2, 1, 1} to 1 by the block, and {-3, 2, 0} to 0 because the count is
    // negative.
    const Case cases[] = {
        { 4, 4, 2 },              // more channels than records: the extra ones stay as they are
        { 3, 4, 2 }, { 2, 1, 1 }, // the caller claims more channels than the block holds
        { 1, 2, 1 }, { 0, 2, 0 }, { -3, 2, 0 },
    };

    for (const auto& c : cases)
    {
        auto bank = preparedBank();
        // Every block channel holds the same tone, so one reference copy tells whether a channel
        // was touched.
        std::vector<std::vector<float>> block (c.blockChannels, tone (256, 880.0));
        std::vector<float*> channels;
        for (auto& channel : block)
            channels.push_back (channel.data());

        processModelBlock (bank, c.channelCount, static_cast<int> (FilterModel::transistor), channels.data(),
                           c.blockChannels, 256);

        const auto untouched = tone (256, 880.0);
        // A channel counts as processed exactly when it no longer matches the tone, and only
        // channels below the expected count may differ.
        for (size_t ch = 0; ch < c.blockChannels; ++ch)
            EXPECT_EQ (block[ch] != untouched, ch < c.expectedProcessed)
                << "count " << c.channelCount << ", block of " << c.blockChannels << ", channel " << ch;
    }
}
