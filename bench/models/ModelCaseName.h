#pragma once

// Cases that run one model are named after its "model" choice text, as processor_bench names
// its cases, so that one --benchmark_filter picks the same models in both programs.

#include "framework/FilterTypes.h"
#include "framework/ModelCatalogue.h"

#include <string>

// "<model>/<what>", e.g. "Elliptic/process".
inline std::string modelCaseName (FilterModel model, const std::string& what)
{
    return std::string (modelName (model)) + "/" + what;
}
