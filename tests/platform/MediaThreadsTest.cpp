/*
 * Checks that decoding songs and opening videos on four threads at once gives the results a single
 * thread gets. It makes two songs and a clip, reads each once on the main thread as the reference,
 * then lets the threads repeat the work and compare. The references are written before the first
 * thread starts and only read afterwards, so the atomic counter is the one thing the threads
 * change together.
 */
#include "platform/Platform.h"
#include "platform/SongFormats.h"
#include "MediaMaker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The job pool reads songs and probes videos on several threads at once: each
// reader and each probe keeps its own state, so every thread gets the same
// samples and the same poster as a lone reader does.

namespace
{
    // Decodes the whole file into one float buffer. A file without a reader gives an empty buffer,
    // which same() rejects, so a failed load can't pass as a match.
    juce::AudioBuffer<float> readWhole (juce::AudioFormatManager& formats, const juce::File& file)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> all ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&all, 0, all.getNumSamples(), 0, true, true);
        return all;
    }

    // Compares the samples bit for bit, with no tolerance, as the same decoder on the same file
    // must repeat itself exactly. Two empty buffers count as different.
    bool same (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples() || a.getNumSamples() == 0)
            return false;
        for (int c = 0; c < a.getNumChannels(); ++c)
            if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;
        return true;
    }

    TEST (MediaThreads, SongsAndVideosLoadOnSeveralThreadsAtOnce)
    {
        GM::Test::TempFolder temp;
        const auto mp3 = temp.file ("song.mp3"), m4a = temp.file ("song.m4a"), mp4 = temp.file ("clip.mp4");
        // Input 0 is the sine and input 1 the test picture, so the -map options send the sound to
        // both songs and the picture to the clip.
        ASSERT_EQ (GM::Test::makeWithFfmpeg ("-f lavfi -i sine=frequency=440:duration=2 -f lavfi -i testsrc=s=96x64:d=1:r=25",
                                             { { "-map 0:a -ac 2", mp3 }, { "-map 0:a -ac 2", m4a },
                                               { "-map 1:v -c:v libx264 -pix_fmt yuv420p", mp4 } }), "");

        juce::AudioFormatManager formats;
        GM::Platform::addSongFormats (formats);
        const auto mp3Samples = readWhole (formats, mp3), m4aSamples = readWhole (formats, m4a);
        const auto poster = GM::Platform::openVideo (mp4).poster;
        ASSERT_GT (mp3Samples.getNumSamples(), 0);
        ASSERT_GT (m4aSamples.getNumSamples(), 0);
        ASSERT_TRUE (poster.isValid());

        std::atomic<int> matches { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back ([&, t]
            {
                juce::AudioFormatManager own;   // as each pool job makes its own readers
                GM::Platform::addSongFormats (own);
                for (int round = 0; round < 3; ++round)
                {
                    // Alternates the order by thread and round, so songs and videos overlap: in
                    // round 0, threads 0 and 2 start with the songs while 1 and 3 start with the
                    // video.
                    const bool songFirst = (t + round) % 2 == 0;
                    auto video = songFirst ? GM::Platform::VideoInfo() : GM::Platform::openVideo (mp4);
                    const bool songs = same (readWhole (own, mp3), mp3Samples) && same (readWhole (own, m4a), m4aSamples);
                    if (songFirst)
                        video = GM::Platform::openVideo (mp4);
                    // Both sample points lie inside the 96 x 64 picture, near opposite corners.
                    const bool picture = video.ok && video.poster.getBounds() == poster.getBounds()
                                         && video.poster.getPixelAt (10, 10) == poster.getPixelAt (10, 10)
                                         && video.poster.getPixelAt (80, 50) == poster.getPixelAt (80, 50);
                    if (songs && picture)
                        ++matches;
                }
            });
        // The threads hold references to this function's locals, so all must be joined before the
        // count is read or the locals go.
        for (auto& thread : threads)
            thread.join();
        // Each of the 4 threads adds one per good round, so one bad round leaves fewer than 12.
        EXPECT_EQ (matches.load(), 4 * 3);
    }
}
