#include "ValueText.h"
#include "ZylEditor.h"

#include <cmath>
#include <cstring>

namespace value_text
{
juce::String formatFrequency (double hz)
{
    // A value that is not a number fails this test and reads in Hz.
    if (hz >= 1000.0)
        return juce::String (hz / 1000.0, 2) + " kHz";

    // Zero decimals gives the general form: up to six significant digits, not whole hertz.
    return juce::String (hz, 0) + " Hz";
}

juce::String cutoffTextFromValue (double hz)
{
    return formatFrequency (hz);
}

juce::String shiftTextFromValue (double hz)
{
    // Negative zero counts as zero (+); a value that is not a number fails the test (-).
    return juce::String (hz >= 0.0 ? "+" : "-") + formatFrequency (std::abs (hz));
}

juce::String driveTextFromValue (double db)
{
    return juce::String (db, 1) + " dB";
}

juce::String outputTextFromValue (double db)
{
    return juce::String (db, 1) + " dB";
}

juce::String rateTextFromValue (double hz)
{
    return juce::String (hz, 2) + " Hz";
}

juce::String resonanceTextFromValue (double value)
{
    return juce::String (value, 2);
}

juce::String characterTextFromValue (double value)
{
    return juce::String (value, 2);
}

juce::String depthTextFromValue (double value)
{
    return juce::String (value, 2);
}

// Mix moves in steps of 0.1, so exact halves occur; roundToInt sends them to the even neighbour.
juce::String mixTextFromValue (double percent)
{
    return juce::String (juce::roundToInt (percent)) + " %";
}

std::function<double (const juce::String&)>
    acceptingKilohertz (std::function<double (const juce::String&)> parameterParser)
{
    return [parser = std::move (parameterParser)] (const juce::String& text)
    {
        const auto trimmed = text.trim();

        for (const auto* suffix : { "khz", "k" })
        {
            if (!trimmed.endsWithIgnoreCase (suffix))
                continue;

            const auto number = trimmed.dropLastCharacters (static_cast<int> (std::strlen (suffix))).trimEnd();

            // Rewritten in Hz, the text still goes through the parameter's parser and range.
            if (number.containsAnyOf ("0123456789"))
            {
                const auto hz = number.getDoubleValue() * 1000.0;
                return parser != nullptr ? parser (juce::String (hz, 6)) : hz;
            }
        }

        return parser != nullptr ? parser (text) : text.getDoubleValue();
    };
}
} // namespace value_text

void ZylEditor::setTextFromValue (juce::Slider& slider, std::function<juce::String (double)> textFromValue)
{
    slider.textFromValueFunction = std::move (textFromValue);
    slider.updateText();
}

void ZylEditor::acceptKilohertzText (juce::Slider& slider)
{
    // Wraps the parser that the slider's attachment installed, which would read "1.23 kHz" as 1.23 Hz.
    slider.valueFromTextFunction = value_text::acceptingKilohertz (std::move (slider.valueFromTextFunction));
}
