#pragma once

#include <JuceHeader.h>

#include "TextHelpers.h"

namespace velmora_ui
{
// How a slider is sized: compact (small knob beside its value), hero (large knob above its value),
// or standard for a slider that carries neither property. Compact wins when both are set.
enum class SizeClass
{
    compact,
    hero,
    standard
};

inline SizeClass sizeClassOf (const juce::Component& component)
{
    if (isCompact (component))
        return SizeClass::compact;

    return isHero (component) ? SizeClass::hero : SizeClass::standard;
}

// Widget scale factors: below lo gives lo, otherwise at most hi.
inline float limitScale (float k, float lo, float hi) noexcept
{
    if (k < lo)
        return lo;

    return k > hi ? hi : k;
}

// Stroke style of every path: curved joints, rounded ends.
inline juce::PathStrokeType roundedStroke (float width)
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace velmora_ui
