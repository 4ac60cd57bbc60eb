#pragma once

#include "framework/FilterTypes.h"

#include <array>
#include <cstddef>

// The record family that runs a model; one family serves several models where they share a record.
// Each family's records are listed in FamilySlots (ModelStateBank.h).
enum class ModelFamily
{
    analog,
    phaser,
    chebyshev,
    barberpole,
    svf,
    elliptic,
    shifter,
    butterworth,
    chebyII,
    flanger
};

struct ModelInfo
{
    const char* name;   // the "model" choice text
    ModelFamily family; // which record runs it
    bool oversampled;   // whether the "oversampling" choice acts on it
};

// One row per "model" choice, in choice order.
inline constexpr std::array<ModelInfo, 18> modelCatalogue{ {
    { "Clean", ModelFamily::analog, true },
    { "Classic", ModelFamily::analog, true },
    { "OTA", ModelFamily::analog, true },
    { "Transistor", ModelFamily::analog, true },
    { "Diode", ModelFamily::analog, true },
    { "Sallen-Key", ModelFamily::analog, true },
    { "8-Pole", ModelFamily::analog, true },
    { "Phaser", ModelFamily::phaser, false },
    { "Chebyshev", ModelFamily::chebyshev, false },
    { "Barberpole", ModelFamily::barberpole, false },
    { "SVF", ModelFamily::svf, true },
    { "Elliptic", ModelFamily::elliptic, false },
    { "Shifter", ModelFamily::shifter, false },
    { "Butterworth", ModelFamily::butterworth, false },
    { "Cheby II", ModelFamily::chebyII, false },
    { "Flanger", ModelFamily::flanger, false },
    { "Barber Flange", ModelFamily::flanger, false },
    { "Comb", ModelFamily::flanger, false },
} };

constexpr int numFilterModels = static_cast<int> (modelCatalogue.size());
static_assert (numFilterModels == static_cast<int> (FilterModel::comb) + 1);

// The "model" choice text, as users see the model.
constexpr const char* modelName (FilterModel model) noexcept
{
    return modelCatalogue[static_cast<std::size_t> (model)].name;
}

constexpr bool isKnownModel (int model) noexcept
{
    return model >= 0 && model < numFilterModels;
}

// Any value outside the list runs the analog family (which then picks a bounded core).
constexpr ModelFamily familyForModel (int model) noexcept
{
    return isKnownModel (model) ? modelCatalogue[static_cast<std::size_t> (model)].family : ModelFamily::analog;
}

// Values outside the list count as analog models, as the dispatch runs them.
constexpr bool modelIsOversampled (int model) noexcept
{
    return isKnownModel (model) ? modelCatalogue[static_cast<std::size_t> (model)].oversampled : true;
}
