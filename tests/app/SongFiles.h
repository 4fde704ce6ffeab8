#pragma once

#include "platform/MediaMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// Real song files made at test time with ffmpeg (a 440 Hz sine in each format
// and rate the tests need), and the measures the decoding tests take of them.

namespace GM::Test
{
    /** A sine song as `extension` ("wav", "flac", "mp3", "m4a") at `rate`, `seconds` long; mono when asked. */
    inline juce::File makeSineSong (const TempFolder& folder, const juce::String& name, const juce::String& extension,
                                    int rate, int seconds = 1, bool mono = false)
    {
        static const std::map<juce::String, juce::String> codecs {
            { "wav", "-c:a pcm_s16le" }, { "flac", "-c:a flac" }, { "mp3", "-c:a libmp3lame -b:a 64k" }, { "m4a", "-c:a aac -b:a 64k" },
        };
        const auto file = folder.file (name + "." + extension);
        const auto options = codecs.at (extension) + (mono ? " -ac 1" : " -ac 2");
        const auto problem = makeWithFfmpeg (sineInput (rate, seconds), std::vector<Output> { { options, file } });
        EXPECT_TRUE (problem.isEmpty()) << problem;
        return file;
    }

    /** Crossings of zero upwards in a channel between two frames. */
    inline int risingCrossings (const juce::AudioBuffer<float>& buffer, int channel, int from, int to)
    {
        int count = 0;
        for (int i = from + 1; i < to; ++i)
            if (buffer.getSample (channel, i - 1) < 0.0f && buffer.getSample (channel, i) >= 0.0f)
                ++count;
        return count;
    }

}
