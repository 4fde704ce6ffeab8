#pragma once

#include "app/MusicEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// Helpers for driving the music engine offline: clips of known constant values,
// songs with given trims, and blocks pulled the way the audio device pulls them.
namespace GM::Test
{
    constexpr double lowRate = 1000.0;         // one frame per millisecond
    constexpr double quarterTurn = 1.5707963267948966;

    /** Values of the two channels at one frame. */
    struct Frame
    {
        float l = 0, r = 0;
        Frame operator* (double g) const { return { (float) (l * g), (float) (r * g) }; }
        Frame operator+ (Frame o) const { return { l + o.l, r + o.r }; }
    };

    /** A clip of `frames` frames holding `head` before frame `split` and `rest` from there on. */
    inline std::shared_ptr<Clip> makeClip (int frames, Frame head,
                                           int split = std::numeric_limits<int>::max(),
                                           Frame rest = {}, double rate = lowRate)
    {
        auto clip = std::make_shared<Clip>();
        clip->sampleRate = rate;
        clip->setFrames (frames);
        for (int i = 0; i < frames; ++i)
        {
            const auto f = i < split ? head : rest;
            clip->store (i, &f.l, &f.r, 1);
        }
        return clip;
    }

    inline Song makeSong (int id, double length, double start, double end, double playFor)
    {
        Song s;
        s.id = id;
        s.name = "song " + juce::String (id);
        s.length = length;
        s.start = start;
        s.end = end;
        s.playFor = playFor;
        return s;
    }

    /** A song that plays a whole clip of constant values. */
    inline Song wholeSong (int id, double seconds) { return makeSong (id, seconds, 0, seconds, seconds); }

    /** Pulls `frames` frames in blocks of `block`, as the device does, into one buffer. */
    inline juce::AudioBuffer<float> pull (MusicEngine& engine, int frames, int block = 64)
    {
        juce::AudioBuffer<float> out (2, frames);
        out.clear();
        for (int at = 0; at < frames; at += block)
            engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, at, std::min (block, frames - at)));
        return out;
    }

    inline Frame frameAt (const juce::AudioBuffer<float>& out, int i)
    {
        return { out.getSample (0, i), out.getSample (1, i) };
    }

    inline void expectFrame (const juce::AudioBuffer<float>& out, int i, Frame expected, float tolerance = 2e-5f)
    {
        const auto got = frameAt (out, i);
        EXPECT_NEAR (got.l, expected.l, tolerance) << "left at frame " << i;
        EXPECT_NEAR (got.r, expected.r, tolerance) << "right at frame " << i;
    }

    inline bool silentFrom (const juce::AudioBuffer<float>& out, int from)
    {
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            for (int i = from; i < out.getNumSamples(); ++i)
                if (out.getSample (ch, i) != 0.0f)
                    return false;
        return true;
    }
}
