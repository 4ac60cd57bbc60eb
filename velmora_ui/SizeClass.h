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

// A knob slider's scale against its size class's design cell (compact 144 x 64, hero 240 x 240,
// standard 120 x 126): the smaller of the two ratios, at least 0.01. The look-and-feel sizes the
// knob and value box with it, the editor the caption.
inline float cellScale (SizeClass sizeClass, float width, float height) noexcept
{
    const auto cell = sizeClass == SizeClass::compact ? juce::Point<float> (144.0f, 64.0f)
                      : sizeClass == SizeClass::hero  ? juce::Point<float> (240.0f, 240.0f)
                                                      : juce::Point<float> (120.0f, 126.0f);
    return juce::jmax (juce::jmin (height / cell.y, width / cell.x), 0.01f);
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
