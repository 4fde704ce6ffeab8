#include "MusicTestSupport.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

// The engine with a real audio thread beside the message thread. These run
// under ThreadSanitizer as well (the suite's name carries "Threads").

using namespace GM;
using namespace GM::Test;

namespace
{
    /** Clips that count where they were freed. */
    struct ClipFactory
    {
        std::shared_ptr<const Clip> make (int frames, Frame value)
        {
            auto* raw = new Clip (*makeClip (frames, value));
            return std::shared_ptr<const Clip> (raw, [this] (const Clip* c) {
                if (std::this_thread::get_id() != home)
                    ++freedElsewhere;
                ++freed;
                delete c;
            });
        }

        const std::thread::id home = std::this_thread::get_id();
        std::atomic<int> freed { 0 };
        std::atomic<int> freedElsewhere { 0 };
    };
}

TEST (MusicEngineThreads, DeckOperationsWhileTheAudioThreadPulls)
{
    ClipFactory clips;
    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> badSamples { 0 };

    {
        MusicEngine engine;
        engine.prepareToPlay (256, lowRate);
        engine.volume = 1.0f;
        engine.crossfadeFrames = 300;

        std::thread audio ([&] {
            juce::AudioBuffer<float> out (2, 256);
            while (! done.load())
            {
                engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 256));
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        if (! std::isfinite (out.getSample (ch, i)) || std::abs (out.getSample (ch, i)) > 3.0f)
                            ++badSamples;
                ++blocks;
            }
        });

        juce::Random random (20240611);
        const auto song = [&] (int id) {
            const double seconds = 0.3 + random.nextInt (20) * 0.1;
            return makeSong (id, seconds, random.nextInt (3) * 0.05, seconds, seconds * (1 + random.nextInt (3)));
        };
        const auto deck = [&] (int id) {
            const auto s = song (id);
            return MusicEngine::deckFor (s, clips.make ((int) (s.length * lowRate), { 0.7f, -0.7f }));
        };

        for (int i = 0; i < 20000; ++i)
        {
            const int id = 1 + random.nextInt (6);
            switch (random.nextInt (12))
            {
                case 0:  engine.startNow (deck (id)); break;
                case 1:  engine.startNowKeepingFade (deck (id)); break;
                case 2:  engine.crossfadeInto (deck (id)); break;
                case 3:  engine.switchTo (deck (id)); break;
                case 4:  engine.prepareNext (deck (id)); break;
                case 5:  engine.dropPrepared(); break;
                case 6:  engine.moveTo (random.nextDouble() * 3.0); break;
                case 7:  engine.rewindow (song (id)); break;
                case 8:  engine.pause(); break;
                case 9:  engine.resume (0.5f + random.nextFloat() * 0.5f); break;
                case 10: if (random.nextInt (20) == 0) engine.stop(); break;
                default: engine.dropRetired(); break;
            }

            // What the timer step mirrors into the show.
            if (engine.wantsNext.load() && engine.deckAActive())
                engine.prepareNext (deck (id));
            juce::ignoreUnused (engine.deckAPos(), engine.deckAActive());
            engine.crossfadeFrames = random.nextInt (600);
            if (i % 16 == 0)
            {
                juce::ignoreUnused (engine.activeSongIds(), engine.positionSeconds(), engine.decks());
                std::this_thread::yield();
            }
        }

        // Give the audio thread time to play whatever is left.
        while (blocks.load() < 2000)
            std::this_thread::yield();
        done = true;
        audio.join();
        engine.dropRetired();
    }

    EXPECT_EQ (badSamples.load(), 0);
    EXPECT_GT (clips.freed.load(), 0);
    EXPECT_EQ (clips.freedElsewhere.load(), 0) << "a decoded song was freed on the audio thread";
}

namespace
{
    constexpr int longBlock = 4000000;

    void startLongSong (MusicEngine& engine)
    {
        engine.prepareToPlay (512, lowRate);
        engine.volume = 1.0f;
        engine.startNow (MusicEngine::deckFor (makeSong (1, 1, 0, 1, 100000), makeClip (1000, { 1.0f, 1.0f })));
    }

    /** Pulls one long block on its own thread and makes a change as soon as
        the block has read the master fade, long before its fade ends three
        quarters in. Returns whether the change was over before the block
        ended; the caller reads the block's output in `out` to see that the
        block had begun with the fade prepared before it. */
    template <typename Prepare, typename Change>
    bool changeFadeDuringOneBlock (MusicEngine& engine, juce::AudioBuffer<float>& out, Prepare prepare, Change change)
    {
        out.setSize (2, longBlock);
        out.clear();
        const juce::AudioSourceChannelInfo info (&out, 0, longBlock);

        startLongSong (engine);
        prepare();
        const int before = engine.blocksBegun.load();
        std::atomic<bool> ended { false };
        std::thread audio ([&] {
            engine.getNextAudioBlock (info);
            ended = true;
        });
        while (engine.blocksBegun.load() == before)
            std::this_thread::yield();
        change();
        const bool changedInside = ! ended.load();
        audio.join();
        return changedInside;
    }
}

// A change counts only when it came inside the block: the test tries again
// when the machine was too slow or too quick for that, and fails when it
// never managed to.
TEST (MusicEngineThreads, AResumeDuringTheFadeOutIsKept)
{
    bool inside = false;
    for (int attempt = 0; attempt < 5 && ! inside; ++attempt)
    {
        MusicEngine engine;
        juce::AudioBuffer<float> block;
        const bool beforeEnd = changeFadeDuringOneBlock (engine, block,
                                                         [&] { engine.fadeStep = -1.0f / (0.75f * longBlock); },
                                                         [&] { EXPECT_TRUE (engine.resume (1.0f)); });

        // The block played the fade-out it began with to silence: the
        // resume came after the block had read the fade.
        inside = beforeEnd && block.getSample (0, longBlock / 4 + 500) > 0.0f && block.getSample (0, longBlock - 1) == 0.0f;
        if (! inside)
        {
            std::cerr << "attempt " << attempt << ": before the end " << beforeEnd << ", a quarter in "
                      << block.getSample (0, longBlock / 4 + 500) << ", at the end " << block.getSample (0, longBlock - 1) << "\n";
            continue;
        }

        EXPECT_TRUE (engine.playing.load());
        const auto out = pull (engine, 1000);
        EXPECT_GT (out.getSample (0, 999), 0.0f) << "the resume was lost";
    }
    EXPECT_TRUE (inside) << "the resume never came inside the block";
}

TEST (MusicEngineThreads, APauseDuringTheFadeInIsKept)
{
    bool inside = false;
    for (int attempt = 0; attempt < 5 && ! inside; ++attempt)
    {
        MusicEngine engine;
        juce::AudioBuffer<float> block;
        const bool beforeEnd = changeFadeDuringOneBlock (engine, block,
                                                         [&] { engine.fadeLevel = 0.0f; engine.fadeStep = 1.0f / (0.75f * longBlock); },
                                                         [&] { EXPECT_TRUE (engine.pause()); });

        // The block rose through the fade-in it began with.
        inside = beforeEnd && block.getSample (0, longBlock / 2 + 500) > 0.0f;
        if (! inside)
        {
            std::cerr << "attempt " << attempt << ": before the end " << beforeEnd << ", half way "
                      << block.getSample (0, longBlock / 2 + 500) << "\n";
            continue;
        }

        // The pause's own fade takes 2 s; after it the engine is silent.
        EXPECT_LT (engine.fadeStep.load(), 0.0f) << "the pause was lost";
        pull (engine, 3000);
        EXPECT_FALSE (engine.playing.load()) << "the pause was lost";
    }
    EXPECT_TRUE (inside) << "the pause never came inside the block";
}
