#pragma once

#include <JuceHeader.h>

#include <functional>

// Texts that the knobs' value boxes show, in each parameter's own unit.
namespace value_text
{
// Hz below 1 kHz (up to six significant digits), kHz with two decimals from 1 kHz on.
juce::String formatFrequency (double hz);

juce::String cutoffTextFromValue (double hz);
juce::String shiftTextFromValue (double hz);
juce::String driveTextFromValue (double db);
juce::String outputTextFromValue (double db);
juce::String rateTextFromValue (double hz);
juce::String resonanceTextFromValue (double value);
juce::String characterTextFromValue (double value);
juce::String depthTextFromValue (double value);
juce::String mixTextFromValue (double percent);

// Reads a number followed by "k" or "kHz" (any case) as kilohertz, so the kHz texts that
// formatFrequency shows can be typed back: such a text is rewritten in Hz and, like every other
// text, read by the parameter's own parser (with its range).
std::function<double (const juce::String&)>
    acceptingKilohertz (std::function<double (const juce::String&)> parameterParser);

// Whether JUCE's number reader finds a number at the start of the text: after whitespace and one
// sign, "nan", "inf" or a digit among the digits and the decimal point that follow. A text in
// which it finds none ("", "abc", "--1", "kHz") it reads as 0.
bool beginsWithNumber (const juce::String& text);

// The text with every exponent's digit run cut to at most nine significant digits (longer runs
// become 999999999, which reads as the same infinity or zero): JUCE's number reader collects an
// exponent in an int, which ten digits overflow. Takes time linear in the text's length.
juce::String withBoundedExponents (const juce::String& text);

// Reads the text with bounded exponents. A text in which no number can be read, or that reads as
// no finite number ("nan", "nan k"), reads as the current value instead, so typing it changes
// nothing. Finite readings, including those clamped to the range ("inf", "1e999"), pass unchanged.
std::function<double (const juce::String&)> ignoringUnreadable (std::function<double (const juce::String&)> parser,
                                                                std::function<double()> currentValue);
} // namespace value_text
