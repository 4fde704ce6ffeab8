#include "AppCoreProbe.h"
#include "MusicTestSupport.h"
#include "SongFiles.h"

#include <atomic>
#include <thread>

// The song commands with real threads beside the message thread: an audio
// thread pulling blocks as the device does, and the decode pool. These run
// under ThreadSanitizer as well (the suite's name carries "Threads").

using namespace GM;
using namespace GM::Test;

namespace
{
    Song songFor (AppCoreProbe& core, const juce::File& file, double seconds)
    {
        Song song;
        song.id = core.show.nextSongId++;
        song.name = file.getFileNameWithoutExtension();
        song.file = file;
        song.length = song.end = song.playFor = seconds;
        return song;
    }
}

TEST (SongCommandsThreads, CommandsAndDecodesWhileTheAudioThreadPulls)
{
    TempFolder folder;
    const juce::File files[] = { makeSineSong (folder, "a", "wav", 8000, 1), makeSineSong (folder, "b", "flac", 44100, 1),
                                 makeSineSong (folder, "c", "mp3", 48000, 1) };

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> badSamples { 0 };
    {
        AppCoreProbe core { false };
        for (const auto& file : files)
            core.show.songs.push_back (songFor (core, file, 1.0));
        core.show.crossfade = 0.3;
        auto& engine = core.music.engine;

        std::thread audio ([&] {
            juce::AudioBuffer<float> out (2, 480);
            while (! done.load())
            {
                engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 480));
                for (int i = 0; i < 480; ++i)
                    if (! std::isfinite (out.getSample (0, i)) || std::abs (out.getSample (0, i)) > 2.0f)
                        ++badSamples;
                ++blocks;
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

        // Every command, over and over, with the timer step between them and the
        // decodes landing whenever they come.
        for (int round = 0; round < 60; ++round)
        {
            switch (round % 8)
            {
                case 0: core.playSong (round % 3); break;
                case 1: core.songPlayPause(); break;
                case 2: core.songNext(); break;
                case 3: core.songSeek (0.5); break;
                case 4: core.moveSong (0, 2); break;
                case 5: core.songPrev(); break;
                case 6: core.songLoopNext(); break;
                default: core.music.clips.clear(); break;   // decode again from time to time
            }
            core.musicTick();
            pumpMessages (5);
        }
        // The last tick may ask for the next song again: wait for that decode too.
        const auto settled = [&] { return core.music.decoding.empty() && core.clipWaiters().empty(); };
        pumpUntil (settled);
        core.musicTick();
        pumpUntil (settled);

        done = true;
        audio.join();
        EXPECT_GT (blocks.load(), 0);
        EXPECT_EQ (badSamples.load(), 0);
        EXPECT_TRUE (core.clipWaiters().empty());
    }
}

TEST (SongCommandsThreads, DestroyingTheControllerStopsADecodeOnItsWay)
{
    TempFolder folder;
    const auto file = makeSineSong (folder, "long", "flac", 44100, 120);
    auto budget = std::make_shared<ClipBudget>();
    bool called = false;
    {
        AppCoreProbe core { false };
        core.setClipBudget (budget);
        core.show.songs.push_back (songFor (core, file, 120.0));
        core.withClip (core.show.songs[0].id, [&] (auto) { called = true; });
        // Give the job time to begin.
        pumpUntil ([&] { return budget->used() > 0; });
    }
    EXPECT_TRUE (pumpUntil ([&] { return budget->used() == 0; })) << "the half-made clip went with the job";
    pumpMessages (50);
    EXPECT_FALSE (called);
}
