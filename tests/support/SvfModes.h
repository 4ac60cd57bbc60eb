#pragma once

// The four responses of the state-variable families, for tables of cases and their messages.

#include "framework/FilterTypes.h"

constexpr SvfMode allSvfModes[] = { SvfMode::lowPass, SvfMode::bandPass, SvfMode::highPass, SvfMode::notch };

inline const char* svfModeName (SvfMode mode)
{
    switch (mode)
    {
        case SvfMode::lowPass:
            return "low-pass";
        case SvfMode::bandPass:
            return "band-pass";
        case SvfMode::highPass:
            return "high-pass";
        case SvfMode::notch:
            return "notch";
    }
    return "?";
}
