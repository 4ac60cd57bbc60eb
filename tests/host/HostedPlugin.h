/*
 * Finds the built plug-in bundle, describes it and loads it through JUCE's VST3 hosting, so tests
 * see it as a host does. Any failure throws std::runtime_error with a message, which fails the
 * calling test. parameterNamed finds a parameter by its host-visible name, and pumpMessages runs
 * the message loop so asynchronous plug-in messages can arrive.
 */
#pragma once

#include <JuceHeader.h>

#include <gtest/gtest.h>

// The built plug-in, loaded through JUCE's VST3 hosting as a DAW loads it.
namespace hosted
{
inline juce::File bundle()
{
    // An environment variable, if set and non-empty, takes precedence over the path compiled into
    // the tests.
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("VELMORA_VST3_BUNDLE", {});
    return juce::File (fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String (VELMORA_VST3_BUNDLE));
}

inline juce::PluginDescription describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle().getFullPathName());
    // The bundle must hold exactly one plug-in class; zero or several throws.
    if (found.size() != 1)
        throw std::runtime_error ("expected one plug-in class in " + bundle().getFullPathName().toStdString() +
                                  ", found " + std::to_string (found.size()));
    return *found[0];
}

inline std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (describe(), sampleRate, blockSize, error);
    if (instance == nullptr)
        throw std::runtime_error ("could not load the plug-in: " + error.toStdString());
    return instance;
}

inline juce::AudioProcessorParameter& parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* p : instance.getParameters())
        if (p->getName (100) == name)
            return *p;
    throw std::runtime_error ("no parameter named " + name.toStdString());
}

// Lets the plug-in's asynchronous messages (latency reports, parameter syncs) arrive.
inline void pumpMessages (int milliseconds)
{
    // Blocks the calling thread, dispatching messages for the given number of milliseconds.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace hosted
