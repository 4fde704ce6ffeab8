#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace GM
{
    /** A decoded song at the rate it was decoded for: two channels as interleaved
        16-bit samples. Half the size of floats, so an hour of 48 kHz stereo takes
        about 0.7 GB and a whole hour fits the decoded-song budget. */
    struct Clip
    {
        std::vector<std::int16_t> samples;  // left, right, left, right, ...
        double sampleRate = 0;

        static constexpr float unit = 32768.0f;     // a sample of this value is 1.0

        juce::int64 frames() const { return (juce::int64) (samples.size() / 2); }

        /** `n` silent frames. */
        void setFrames (juce::int64 n) { samples.assign ((size_t) n * 2, 0); }

        float left (juce::int64 frame) const { return (float) samples[(size_t) frame * 2] * (1.0f / unit); }
        float right (juce::int64 frame) const { return (float) samples[(size_t) frame * 2 + 1] * (1.0f / unit); }

        /** Stores `n` frames from two float channels from frame `at` on, rounded to
            the nearest step and held within the 16-bit range. */
        void store (juce::int64 at, const float* l, const float* r, int n);

        /** `n` frames from `from` as two float channels (a copy, for checks and tools). */
        juce::AudioBuffer<float> toFloat (juce::int64 from, int n) const;
        juce::AudioBuffer<float> toFloat() const { return toFloat (0, (int) frames()); }
    };
}
