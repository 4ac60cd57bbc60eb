#include "framework/ModelCatalogue.h"
#include "framework/ModelStateBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

std::vector<float> tone (size_t length, double frequency, float level = 0.5f)
{
    std::vector<float> samples (length);
    for (size_t i = 0; i < length; ++i)
        samples[i] = level * static_cast<float> (
                                 std::sin (2.0 * 3.141592653589793 * frequency * static_cast<double> (i) / rate));
    return samples;
}

ModelStateBank preparedBank()
{
    ModelStateBank bank;
    bank.reserveDelayLines (rate);
    bank.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return bank;
}

// What the record of the given family makes of the samples, run directly.
template <typename Record>
std::vector<float> runDirect (Record record, std::vector<float> samples)
{
    for (auto& s : samples)
        s = static_cast<float> (record.process (static_cast<double> (s)));
    return samples;
}

std::vector<float> expectedFor (ModelFamily family, const ModelStateBank& bank, int channel,
                                const std::vector<float>& in)
{
    const auto ch = static_cast<size_t> (channel);
    switch (family)
    {
        case ModelFamily::analog:
            return runDirect (bank.analogStates[ch], in);
        case ModelFamily::phaser:
            return runDirect (bank.phaserStates[ch], in);
        case ModelFamily::chebyshev:
            return runDirect (bank.chebyshevStates[ch], in);
        case ModelFamily::barberpole:
            return runDirect (bank.barberpoleStates[ch], in);
        case ModelFamily::svf:
            return runDirect (bank.svfStates[ch], in);
        case ModelFamily::elliptic:
            return runDirect (bank.ellipticStates[ch], in);
        case ModelFamily::shifter:
            return runDirect (bank.shifterStates[ch], in);
        case ModelFamily::butterworth:
            return runDirect (bank.butterworthStates[ch], in);
        case ModelFamily::chebyII:
            return runDirect (bank.chebyIIStates[ch], in);
        case ModelFamily::flanger:
            return runDirect (bank.flangerStates[ch], in);
    }
    return {};
}
} // namespace

TEST (Dispatch, EachModelValueRunsItsFamilyOnEachChannel)
{
    struct Case
    {
        int model;
        ModelFamily family;
    };
    std::vector<Case> cases;
    for (int model = 0; model < numFilterModels; ++model)
        cases.push_back ({ model, modelCatalogue[static_cast<size_t> (model)].family });
    // Values outside the list run the analog family.
    cases.push_back ({ -1, ModelFamily::analog });
    cases.push_back ({ 20, ModelFamily::analog });

    for (const auto& c : cases)
    {
        auto bank = preparedBank();
        bank.shifterStates[0].shift.target = bank.shifterStates[1].shift.target = 300.0;
        const auto left = tone (512, 440.0);
        const auto right = tone (512, 1234.0);
        const auto expectedLeft = expectedFor (c.family, bank, 0, left);
        const auto expectedRight = expectedFor (c.family, bank, 1, right);

        auto l = left;
        auto r = right;
        float* channels[] = { l.data(), r.data() };
        processModelBlock (bank, 2, c.model, channels, 2, l.size());

        EXPECT_EQ (l, expectedLeft) << "model " << c.model;
        EXPECT_EQ (r, expectedRight) << "model " << c.model;
        EXPECT_NE (l, left) << "model " << c.model << " left the audio untouched";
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
    const Case cases[] = {
        { 4, 4, 2 },              // more channels than records: the extra ones stay as they are
        { 3, 4, 2 }, { 2, 1, 1 }, // the caller claims more channels than the block holds
        { 1, 2, 1 }, { 0, 2, 0 }, { -3, 2, 0 },
    };

    for (const auto& c : cases)
    {
        auto bank = preparedBank();
        std::vector<std::vector<float>> block (c.blockChannels, tone (256, 880.0));
        std::vector<float*> channels;
        for (auto& channel : block)
            channels.push_back (channel.data());

        processModelBlock (bank, c.channelCount, static_cast<int> (FilterModel::transistor), channels.data(),
                           c.blockChannels, 256);

        const auto untouched = tone (256, 880.0);
        for (size_t ch = 0; ch < c.blockChannels; ++ch)
            EXPECT_EQ (block[ch] != untouched, ch < c.expectedProcessed)
                << "count " << c.channelCount << ", block of " << c.blockChannels << ", channel " << ch;
    }
}
