#include "ValueText.h"
#include "ZylEditor.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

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

bool beginsWithNumber (const juce::String& text)
{
    // The same steps as JUCE's reader, on its own character functions.
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (*p == '-' || *p == '+')
        ++p;

    auto startsWithWord = [&p] (const char* word)
    {
        auto q = p;
        for (; *word != 0; ++word, ++q)
            if (juce::CharacterFunctions::toLowerCase (*q) != static_cast<juce::juce_wchar> (*word))
                return false;
        return true;
    };
    if (startsWithWord ("nan") || startsWithWord ("inf"))
        return true;

    for (bool pointSeen = false;; ++p)
    {
        if (p.isDigit())
            return true;
        if (*p != '.' || pointSeen)
            return false;
        pointSeen = true;
    }
}

juce::String withBoundedExponents (const juce::String& text)
{
    constexpr int maxExponentDigits = 9; // an int holds any nine-digit exponent

    // Byte by byte: the letters, signs and digits that matter are ASCII, which never occurs inside
    // a longer UTF-8 sequence. One buffer, so a long paste reads in linear time.
    const std::string_view in (text.toRawUTF8(), text.getNumBytesAsUTF8());
    std::string out;
    out.reserve (in.size());

    auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i < in.size();)
    {
        const char c = in[i++];
        out += c;

        if (c != 'e' && c != 'E')
            continue;

        if (i < in.size() && (in[i] == '+' || in[i] == '-'))
            out += in[i++];

        // Counted as the reader counts them: leading zeros add nothing.
        const auto digitsStart = i;
        int significant = 0;
        for (; i < in.size() && isDigit (in[i]); ++i)
            if (significant > 0 || in[i] != '0')
                ++significant;

        if (significant > maxExponentDigits)
            out += "999999999";
        else
            out.append (in, digitsStart, i - digitsStart);
    }

    return juce::String::fromUTF8 (out.data(), static_cast<int> (out.size()));
}

std::function<double (const juce::String&)> ignoringUnreadable (std::function<double (const juce::String&)> parser,
                                                                std::function<double()> currentValue)
{
    return [parse = std::move (parser), current = std::move (currentValue)] (const juce::String& text)
    {
        if (!beginsWithNumber (text))
            return current();

        const auto bounded = withBoundedExponents (text);
        const auto value = parse != nullptr ? parse (bounded) : bounded.getDoubleValue();
        return std::isfinite (value) ? value : current();
    };
}
} // namespace value_text

void ZylEditor::setTextFromValue (juce::Slider& slider, std::function<juce::String (double)> textFromValue)
{
    slider.textFromValueFunction = std::move (textFromValue);
    slider.updateText();
}

void ZylEditor::readTypedTextSafely (juce::Slider& slider, bool acceptKilohertz)
{
    // Wraps the parameter's parser that the slider's attachment installed. That parser would read
    // "1.23 kHz" as 1.23 Hz, so the frequency knobs read their kHz texts first. It reads a text
    // without a number ("", "abc") as 0, which would send the knob to 20 Hz or 0 %. It also reads
    // "nan" as a number, and the slider takes a typed value whenever it differs from its own, which
    // NaN always does: the parameter, the host and the saved state would all get it.
    auto parser = std::move (slider.valueFromTextFunction);

    if (acceptKilohertz)
        parser = value_text::acceptingKilohertz (std::move (parser));

    slider.valueFromTextFunction =
        value_text::ignoringUnreadable (std::move (parser), [&slider] { return slider.getValue(); });
}

void ZylEditor::showDefaultForNonFiniteValues (juce::Slider& slider, const juce::RangedAudioParameter& parameter)
{
    // Every value that reaches the slider passes its range's snap. A NaN from the host would stay
    // there and never equal itself, so the slider would keep announcing it as new and the message
    // loop would never run dry; the default is what the audio plays for it. The attachment sends
    // no value that it handed to the slider back to the parameter, so the host keeps its own.
    // The range is otherwise the one the attachment gave the slider (JUCE 7 has no getter to wrap
    // it), read from the parameter, which outlives the editor.
    const auto& range = parameter.getNormalisableRange();
    const auto defaultValue = static_cast<double> (parameter.convertFrom0to1 (parameter.getDefaultValue()));

    juce::NormalisableRange<double> guarded (
        static_cast<double> (range.start), static_cast<double> (range.end),
        [&range] (double, double, double proportion)
        { return static_cast<double> (range.convertFrom0to1 (static_cast<float> (proportion))); },
        [&range] (double, double, double value)
        { return static_cast<double> (range.convertTo0to1 (static_cast<float> (value))); },
        [&range, defaultValue] (double rangeStart, double rangeEnd, double value)
        {
            if (!std::isfinite (value))
                return defaultValue;

            // Limited first, so that the conversion to float is defined for any double.
            const auto limited = static_cast<float> (juce::jlimit (rangeStart, rangeEnd, value));
            return static_cast<double> (range.snapToLegalValue (limited));
        });
    guarded.interval = static_cast<double> (range.interval);
    guarded.skew = static_cast<double> (range.skew);
    guarded.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (guarded);
}
