#include "../tests/AppCoreProbe.h"
#include "app/MusicEngine.h"

#include "BenchSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// The music engine's cost on the audio thread in its busiest state: two decks
// crossfading (one of them crossing its loop seam) under a running master fade.
// Prints the time to render one second of 48 kHz stereo and its share of one
// second, the share of one core the engine takes. Goal: under 0.01.
//
// Then the audio thread beside the controller's music step, in real time: a
// thread pulls a block of 512 frames every 512 frames' time while this thread
// runs the step every 33 ms, with fewer than four songs decoded and with
// four. Prints the blocks that found the engine's lock taken and played
// silence instead. Goal: none below four songs, where the step needs no lock.

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int runs = 50;

    std::shared_ptr<const GM::Clip> noiseClip (int seconds, juce::int64 seed)
    {
        auto clip = std::make_shared<GM::Clip>();
        clip->sampleRate = rate;
        clip->setFrames ((juce::int64) (seconds * rate));
        juce::Random random (seed);
        for (juce::int64 i = 0; i < clip->frames(); ++i)
        {
            const float l = random.nextFloat() * 2.0f - 1.0f, r = random.nextFloat() * 2.0f - 1.0f;
            clip->store (i, &l, &r, 1);
        }
        return clip;
    }

    GM::Song song (int id, double length, double start, double end, double playFor)
    {
        GM::Song s;
        s.id = id;
        s.length = length;
        s.start = start;
        s.end = end;
        s.playFor = playFor;
        return s;
    }

    using Clock = std::chrono::steady_clock;
    double seconds (Clock::duration d) { return std::chrono::duration<double> (d).count(); }
}

namespace
{
    /** Runs the controller's music step every 33 ms for `howLong` seconds, each
        after `beforeStep`, while a thread pulls blocks as the device would;
        prints and returns the blocks that met the lock. */
    int missedBeside (GM::Test::AppCoreProbe& core, double howLong, const std::function<void()>& beforeStep)
    {
        auto& engine = core.music.engine;
        const int missedBefore = engine.missedBlocks.load();
        std::atomic<bool> stop { false };
        int blocks = 0;

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> out (2, blockSize);
            const auto period = std::chrono::duration<double> (blockSize / rate);
            auto due = Clock::now();
            while (! stop)
            {
                engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, blockSize));
                ++blocks;
                due += std::chrono::duration_cast<Clock::duration> (period);
                std::this_thread::sleep_until (due);
            }
        });

        const auto start = Clock::now();
        auto due = start;
        while (seconds (Clock::now() - start) < howLong)
        {
            beforeStep();
            core.musicTick();
            due += std::chrono::milliseconds (33);
            std::this_thread::sleep_until (due);
        }
        stop = true;
        audio.join();

        std::printf ("  %d of %d blocks met the lock", engine.missedBlocks.load() - missedBefore, blocks);
        return engine.missedBlocks.load() - missedBefore;
    }

    void stepBesideTheAudioThread (std::shared_ptr<const GM::Clip> clipA, std::shared_ptr<const GM::Clip> clipB)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        GM::Test::AppCoreProbe core { false };
        core.music.engine.prepareToPlay (blockSize, rate);
        for (int id : { 1, 2 })
        {
            GM::Song s = song (id, 60, 0, 60, 60);
            s.name = "song " + juce::String (id);
            core.show.songs.push_back (s);
        }
        core.show.nextSongId = 3;
        core.music.clips[1] = clipA;
        core.music.clips[2] = clipB;
        core.music.engine.startNow (GM::MusicEngine::deckFor (core.show.songs[0], clipA));

        constexpr double length = 10;
        std::printf ("the music step beside the audio thread, %.0f s in real time each (load %s)\n",
                     length, GM::Bench::loadAverage().toRawUTF8());
        std::printf ("  two songs decoded:");
        missedBeside (core, length, [] {});
        std::printf (" (goal 0)\n");

        // Four songs decoded, two of them idle: each step trims those away,
        // taking the lock, so they are put back before every step.
        std::printf ("  four songs decoded, trimmed on every step:");
        missedBeside (core, length, [&] { core.music.clips[3] = clipB; core.music.clips[4] = clipA; });
        std::printf ("\n");
    }
}

int main()
{
    const auto clipA = noiseClip (60, 1);
    const auto clipB = noiseClip (60, 2);
    const auto songA = song (1, 60, 1, 11, 30);     // a 10 s part that loops, 30 s in all
    const auto songB = song (2, 60, 0, 60, 60);

    GM::MusicEngine engine;
    engine.prepareToPlay (blockSize, rate);
    engine.volume = 0.8f;

    juce::AudioBuffer<float> out (2, blockSize);
    std::vector<double> perSecond;
    double worstBlock = 0;
    float sink = 0;

    for (int run = 0; run < runs; ++run)
    {
        engine.startNow (GM::MusicEngine::deckFor (songA, clipA));
        engine.moveTo (9.6);                               // the second pass's seam comes at 10 s
        engine.crossfadeFrames = (juce::int64) (40 * rate); // longer than the song: it begins at once
        engine.prepareNext (GM::MusicEngine::deckFor (songB, clipB));
        engine.fadeStep = (float) (-1.0 / (120.0 * rate)); // a slow master fade-out all along

        const auto start = Clock::now();
        for (int done = 0; done < (int) rate; done += blockSize)
        {
            const auto n = std::min (blockSize, (int) rate - done);
            const auto t0 = Clock::now();
            engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, n));
            worstBlock = std::max (worstBlock, seconds (Clock::now() - t0));
            sink += out.getSample (0, n - 1);
        }
        perSecond.push_back (seconds (Clock::now() - start));
    }

    if (engine.decks().b.active == false || engine.fadeStep.load() >= 0)
    {
        std::printf ("the benchmark did not reach its state (crossfade and master fade)\n");
        return 1;
    }

    std::sort (perSecond.begin(), perSecond.end());
    const auto median = perSecond[perSecond.size() / 2];
    std::printf ("music engine, two decks crossfading with a loop seam and a master fade, 48 kHz stereo, %d runs\n", runs);
    std::printf ("  one second of audio: median %.3f ms, best %.3f ms, worst %.3f ms\n",
                 median * 1e3, perSecond.front() * 1e3, perSecond.back() * 1e3);
    std::printf ("  ratio to one second: %.5f (goal under 0.01)\n", median);
    std::printf ("  worst block of %d frames: %.1f us of its %.1f us\n",
                 blockSize, worstBlock * 1e6, blockSize / rate * 1e6);
    std::printf ("  (checksum %g)\n", (double) sink);
    stepBesideTheAudioThread (clipA, clipB);
    return 0;
}
