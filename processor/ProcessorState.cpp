#include "ZylAudioProcessor.h"

namespace
{
// A plain decimal number, as JUCE writes parameter values: no "nan", "inf" or stray text.
bool isDecimalNumber (const juce::String& text)
{
    auto p = text.trim().getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;
    while (p.isDigit())
    {
        ++p;
        ++digits;
    }
    if (*p == '.')
    {
        ++p;
        while (p.isDigit())
        {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!p.isDigit())
            return false;
        while (p.isDigit())
            ++p;
    }
    return p.isEmpty();
}

bool holdsFiniteValue (const juce::XmlElement& param)
{
    const auto text = param.getStringAttribute ("value");
    return isDecimalNumber (text) && std::isfinite (text.getDoubleValue());
}

juce::XmlElement* findParam (juce::XmlElement& root, const juce::String& id)
{
    for (auto* child : root.getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == id)
            return child;
    return nullptr;
}
} // namespace

void ZylAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void ZylAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName (apvts.state.getType().toString()))
        return;

    // The tag test ignores case; later saves must still write the tree's own type.
    xml->setTagName (apvts.state.getType().toString());

    // A parameter the state lacks, or holds no finite number for, keeps its current value.
    // It is written back explicitly: JUCE would reset a PARAM without a value to its default,
    // and a parameter with no PARAM at all would be saved without a value next time.
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        auto* param = findParam (*xml, ranged->paramID);
        if (param == nullptr)
        {
            param = xml->createNewChildElement ("PARAM");
            param->setAttribute ("id", ranged->paramID);
        }
        if (!holdsFiniteValue (*param))
            param->setAttribute ("value", static_cast<double> (apvts.getRawParameterValue (ranged->paramID)->load()));
    }

    apvts.replaceState (juce::ValueTree::fromXml (*xml));
}
