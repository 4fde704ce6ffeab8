#include "showfile/SongMeasure.h"
#include "platform/SongFormats.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A song's outline and length from a reader, and the fitting of a saved part
// to the length the song really has.

namespace
{
    /** A 16-bit WAV in memory from two channels of samples. */
    juce::MemoryBlock wavOf (const std::vector<float>& left, const std::vector<float>& right, double rate = 1000)
    {
        juce::MemoryBlock bytes;
        {
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate, 2, 16, {}, 0));
            juce::AudioBuffer<float> buffer (2, (int) left.size());
            for (int i = 0; i < (int) left.size(); ++i)
            {
                buffer.setSample (0, i, left[(size_t) i]);
                buffer.setSample (1, i, right[(size_t) i]);
            }
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        }
        return bytes;
    }

    std::unique_ptr<juce::AudioFormatReader> readerOf (const juce::MemoryBlock& bytes)
    {
        juce::WavAudioFormat wav;
        return std::unique_ptr<juce::AudioFormatReader> (
            wav.createReaderFor (new juce::MemoryInputStream (bytes, true), true));
    }

    TEST (SongMeasure, PeaksFollowTheFirstChannelScaledToTheLoudest)
    {
        // 2800 samples: blocks of two. Block i holds -0.5 in its first sample at i == 700,
        // 0.25 elsewhere in the first half and 0 in the second; the right channel is loud throughout.
        std::vector<float> left (2800, 0.0f), right (2800, 0.9f);
        for (int i = 0; i < 1400; ++i)
            left[(size_t) i] = 0.25f;
        left[1400] = -0.5f;
        auto reader = readerOf (wavOf (left, right));
        ASSERT_NE (reader, nullptr);

        const auto peaks = GM::peaksOf (*reader);
        ASSERT_EQ (peaks.size(), 1400u);
        EXPECT_NEAR (peaks[0], 0.5f, 0.01f);
        EXPECT_NEAR (peaks[699], 0.5f, 0.01f);
        EXPECT_NEAR (peaks[700], 1.0f, 0.001f);
        EXPECT_NEAR (peaks[701], 0.0f, 0.001f);
        EXPECT_NEAR (peaks[1399], 0.0f, 0.001f);
    }

    TEST (SongMeasure, AShortSongIsMeasuredInBlocksOfOneSample)
    {
        // 5 samples: peaks 0..4 are the samples, the rest read past the end and stay silent.
        auto reader = readerOf (wavOf ({ 0.1f, -0.4f, 0.2f, 0.0f, 0.3f }, { 0, 0, 0, 0, 0 }));
        ASSERT_NE (reader, nullptr);
        const auto peaks = GM::peaksOf (*reader);
        ASSERT_EQ (peaks.size(), 1400u);
        const float expected[] = { 0.25f, 1.0f, 0.5f, 0.0f, 0.75f, 0.0f };
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR (peaks[(size_t) i], expected[i], 0.01f) << i;
        EXPECT_EQ (peaks[1399], 0.0f);
    }

    TEST (SongMeasure, SilenceAndUnreadableFilesGiveFlatPeaks)
    {
        GM::Test::TempFolder temp;
        const auto silent = temp.file ("silent.wav");
        const auto bytes = wavOf (std::vector<float> (3000, 0.0f), std::vector<float> (3000, 0.0f), 1500);
        ASSERT_TRUE (silent.replaceWithData (bytes.getData(), bytes.getSize()));
        temp.file ("broken.mp3").replaceWithText ("not a song at all");

        juce::AudioFormatManager formats;
        GM::Platform::addSongFormats (formats);
        const auto quiet = GM::measureSong (silent, formats);
        EXPECT_DOUBLE_EQ (quiet.length, 2.0);
        ASSERT_EQ (quiet.peaks.size(), 1400u);
        EXPECT_EQ (*std::max_element (quiet.peaks.begin(), quiet.peaks.end()), 0.0f);

        for (const auto& name : { "broken.mp3", "missing.wav" })
        {
            const auto none = GM::measureSong (temp.file (name), formats);
            EXPECT_EQ (none.length, 0.0) << name;
            ASSERT_EQ (none.peaks.size(), 1400u) << name;
            EXPECT_EQ (*std::max_element (none.peaks.begin(), none.peaks.end()), 0.0f) << name;
        }
    }

    TEST (SongMeasure, SavedPartsFitTheSongsLength)
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        struct Case { std::array<double, 3> saved; double length; double start, end, playFor; };
        const Case cases[] = {
            { { 30, 0, 0 },        200, 30,    200,   170 },
            { { -5, 0, 0 },        200, 0,     200,   200 },
            { { 30, 30.05, 0 },    200, 30,    30.1,  0.1 },   // an end too close to the start
            { { 30, 10, 0 },       200, 30,    30.1,  0.1 },   // an end before the start
            { { 30, 500, 0 },      200, 30,    200,   170 },   // an end beyond the song
            { { 10, 50, 25 },      200, 10,    50,    25 },    // a saved plays-for time stays
            { { 250, 0, 0 },       200, 199.9, 200,   0.1 },   // a start beyond the song
            { { 250, 260, 40 },    200, 199.9, 200,   40 },
            { { 200, 0, 0 },       200, 199.9, 200,   0.1 },
            { { 1, 0, 0 },         0.05, 0,    0.05,  0.1 },   // a song shorter than the shortest part
            { { nan, nan, nan },   200, 0,     200,   200 },   // damaged numbers count as none
        };
        for (size_t i = 0; i < std::size (cases); ++i)
        {
            const auto& c = cases[i];
            const auto part = GM::fitPart (c.saved, c.length);
            EXPECT_NEAR (part.start, c.start, 1e-9) << "case " << i;
            EXPECT_NEAR (part.end, c.end, 1e-9) << "case " << i;
            EXPECT_NEAR (part.playFor, c.playFor, 1e-9) << "case " << i;
            EXPECT_LE (part.start, part.end) << "case " << i;
            EXPECT_LE (part.end, c.length) << "case " << i;
        }
    }
}
