#pragma once

#include "app/MusicEngine.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <map>
#include <memory>
#include <set>

namespace GM
{
    /** The controller's audio part: the default output device with the engine as
        its source, the song formats, and the pool and cache that decoded songs
        pass through. Without an output device nothing is opened and the engine is
        never called; everything else works as usual, silently. */
    class MusicPlayer
    {
    public:
        /** openOutput false leaves the device closed (for driving the engine alone). */
        explicit MusicPlayer (bool openOutput = true);
        ~MusicPlayer();
        MusicPlayer (const MusicPlayer&) = delete;
        MusicPlayer& operator= (const MusicPlayer&) = delete;

        /** True when an output device is open and pulling from the engine. */
        bool hasOutput() const;

        juce::AudioDeviceManager deviceManager;
        juce::AudioFormatManager formats;
        juce::AudioSourcePlayer sourcePlayer;
        MusicEngine engine;
        juce::ThreadPool decodePool { 1 };
        std::map<int, std::shared_ptr<const Clip>> clips;   // decoded songs by song id
        std::set<int> decoding;                             // song ids being decoded
    };
}
