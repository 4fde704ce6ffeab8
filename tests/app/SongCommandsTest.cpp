/*
 * Drives the controller's song commands one step at a time and checks the show's state, the cached
 * clips with their waiting requests, and the engine's decks and fade. A decode's result is
 * delivered while the test pumps messages, so a test can act between a request and its arrival.
 * Playing time advances when a test pulls output, which makes fades and crossfades repeatable.
 * musicTick() then brings the show in line with the engine and prepares the next song. Commands
 * such as playSong() take a list index, while the clip cache and the engine go by song id.
 */
#include "AppCoreProbe.h"
#include "MusicTestSupport.h"
#include "SongFiles.h"
#include "app/SpinHold.h"

#include <atomic>
#include <chrono>
#include <thread>

// The song commands on the controller, without a sound device: real files are
// decoded by the music player's job pool, and the tests pull blocks from the engine
// the way the device would.

using namespace GM;
using namespace GM::Test;

namespace
{
    // Turns seconds into frames for play(), so 0.5 s is 24000 frames. The engine has to run at
    // this rate for the tests' timings to hold.
    constexpr double rate = 48000.0;

    // The song files are made once for the suite because encoding them takes time, while the
    // controller is new for each test, so clips, waiters and messages do not carry over.
    struct SongCommands : ::testing::Test
    {
        static void SetUpTestSuite()
        {
            // The folder comes first because the song files are written into it.
            folder = new TempFolder();
            files = new std::map<juce::String, juce::File> {
                { "A", makeSineSong (*folder, "a", "wav", 48000, 5) },
                { "B", makeSineSong (*folder, "b", "flac", 44100, 5) },
                { "C", makeSineSong (*folder, "c", "mp3", 48000, 5) },
                { "D", makeSineSong (*folder, "d", "m4a", 8000, 5) },
            };
        }

        static void TearDownTestSuite()
        {
            delete files;
            delete folder;
        }

        SongCommands()
        {
            // Messages are kept in the order they come, so a test can search them all or look at
            // the last one.
            core.onSay = [this] (const juce::String& text) { said.add (text); };
        }

        /** Adds a song of the playlist from one of the suite's files (5 s long), or from any file. */
        int add (const juce::String& name, juce::File file = {})
        {
            Song song;
            // Ids count up and are not reused when a song is removed. They stay with a song when
            // moves and removals change its index.
            song.id = core.show.nextSongId++;
            song.name = name;
            // A default File stands for "use the suite's file". A name that is not in the map
            // makes at() throw, which fails the test.
            song.file = file == juce::File() ? files->at (name) : file;
            // The length is written by hand and not read from the file, so a broken file also
            // counts as a 5 s song.
            song.length = song.end = song.playFor = 5.0;
            core.show.songs.push_back (song);
            return song.id;
        }

        int idOf (int index) const { return core.show.songs[(size_t) index].id; }

        // Also true when nothing was asked for, and after a decode that failed. Tests that need
        // the clip must check for it separately.
        bool decoded() { return pumpUntil ([this] { return core.music.decoding.empty(); }); }

        /** Asks for the song's clip and waits for it. */
        void cache (int id)
        {
            // The callback has nothing to do, since the request alone puts the clip in the cache.
            // A failed ASSERT here leaves this helper but not the calling test, which then runs on
            // without the clip.
            core.withClip (id, [] (auto) {});
            ASSERT_TRUE (decoded());
            ASSERT_EQ (core.music.clips.count (id), 1u);
        }

        /** Pulls `seconds` of output the way the device does. */
        juce::AudioBuffer<float> play (double seconds) { return pull (engine(), (int) (seconds * rate), 480); }

        MusicEngine& engine() { return core.music.engine; }

        static inline TempFolder* folder = nullptr;
        static inline std::map<juce::String, juce::File>* files = nullptr;

        AppCoreProbe core { false };
        juce::StringArray said;
    };
}

//==============================================================================
TEST_F (SongCommands, TwoRequestsWhileDecodingShareOneDecodeAndWaitersRunInOrder)
{
    const int id = add ("B");
    std::vector<int> calls;
    std::shared_ptr<const Clip> first, second;
    core.withClip (id, [&] (auto clip) { calls.push_back (1); first = clip; });
    core.withClip (id, [&] (auto clip) { calls.push_back (2); second = clip; });

    // Even a decode that has already finished cannot have called back yet, because no messages
    // have been pumped since the request.
    EXPECT_TRUE (calls.empty()) << "nothing is called before the decode";
    EXPECT_EQ (core.music.decoding, std::set<int> { id });
    // At most one and not exactly one: the pool may have finished the job already, while the song
    // still counts as decoding until its result is delivered.
    EXPECT_LE (core.music.decodePool.getNumJobs(), 1);
    EXPECT_EQ (core.clipWaiters().at (id).size(), 2u);

    ASSERT_TRUE (decoded());
    EXPECT_EQ (calls, (std::vector<int> { 1, 2 }));
    ASSERT_NE (first, nullptr);
    // Compares pointers, so both waiters must hold the very same clip and not two equal ones. The
    // next check extends this to the cache.
    EXPECT_EQ (first, second);
    EXPECT_EQ (core.music.clips[id], first);
    EXPECT_TRUE (core.clipWaiters().empty());

    // Cached now: a third request is answered at once, inside the call.
    bool third = false;
    core.withClip (id, [&] (auto clip) { third = clip == first; });
    EXPECT_TRUE (third);
    EXPECT_TRUE (core.music.decoding.empty());
}

// A failed decode must leave nothing behind: no waiter, no cached clip and no mark that blocks a
// later request.
TEST_F (SongCommands, UnreadableSongSaysSoAndTheNextRequestDecodesAgain)
{
    const auto broken = folder->file ("broken.mp3");
    ASSERT_TRUE (writeNoise (broken, 5000, 11));
    const int id = add ("Broken", broken);

    bool called = false;
    core.withClip (id, [&] (auto) { called = true; });
    // Pumping ends here although the decode failed, because a failure clears the decoding mark as
    // well.
    ASSERT_TRUE (decoded());
    EXPECT_FALSE (called);
    EXPECT_TRUE (said.contains ("BROKEN COULD NOT BE PLAYED")) << said.joinIntoString ("|");
    EXPECT_TRUE (core.clipWaiters().empty());
    EXPECT_EQ (core.music.clips.count (id), 0u);

    core.withClip (id, [&] (auto) { called = true; });
    // The failure is not remembered, so a file that has been repaired in the meantime gets another
    // chance.
    EXPECT_EQ (core.music.decoding.count (id), 1u) << "decoded again";
    ASSERT_TRUE (decoded());
    EXPECT_FALSE (called);

    // A song that is gone is not decoded at all, and its waiter is dropped.
    core.withClip (12345, [&] (auto) { called = true; });
    EXPECT_TRUE (core.music.decoding.empty());
    EXPECT_TRUE (core.clipWaiters().empty());
}

// A clip holds frames at one output rate. Played at another it would be off in speed and pitch, so
// a cached clip counts only while its rate matches the engine's.
TEST_F (SongCommands, ClipAtAnotherRateThanTheOutputIsDecodedAgain)
{
    const int id = add ("D");   // an 8 kHz file
    cache (id);
    const auto at48 = core.music.clips[id];
    EXPECT_EQ (at48->sampleRate, 48000.0);
    // Resampled from 8 kHz, the 5 s become 240000 frames instead of the file's 40000.
    EXPECT_EQ (at48->frames(), 5 * 48000);

    // Changes the output rate under the cached clip, as a switch to another device would.
    engine().prepareToPlay (512, 44100.0);
    std::shared_ptr<const Clip> got;
    core.withClip (id, [&] (auto clip) { got = clip; });
    EXPECT_EQ (got, nullptr) << "the 48 kHz clip is not handed out";
    ASSERT_TRUE (decoded());
    ASSERT_NE (got, nullptr);
    EXPECT_EQ (got->sampleRate, 44100.0);
    EXPECT_EQ (got->frames(), 5 * 44100);
    // Counts over the second from 1 s to 2 s. The old 48 kHz frames read at 44.1 kHz would give
    // about 404 crossings instead of 440.
    EXPECT_NEAR (risingCrossings (got->toFloat(), 0, 44100, 2 * 44100), 440, 1);
}

// The sign of fadeStep tells the direction: negative fades out, positive fades in, and zero means
// the level is at rest. The show reports the pause at once, while the engine keeps playing until
// the fade is over.
TEST_F (SongCommands, PauseFadesOutOverTwoSecondsAndResumeFadesInOverHalfASecond)
{
    add ("A");
    core.songPlayPause();     // nothing playing yet: starts the first song
    ASSERT_TRUE (decoded());
    ASSERT_TRUE (engine().playing.load());
    EXPECT_TRUE (core.show.songPlaying);
    EXPECT_EQ (core.show.playingSong, 0);
    play (0.5);

    core.songPlayPause();
    EXPECT_FALSE (core.show.songPlaying);
    EXPECT_LT (engine().fadeStep.load(), 0.0f);
    // The pulls add up to 1.9, 1.95 and 2.05 s, so the checks lie just before and just after the
    // end of the 2 s fade.
    play (1.9);
    EXPECT_TRUE (engine().playing.load()) << "still fading after 1.9 s";
    EXPECT_FALSE (silentFrom (play (0.05), 0));
    play (0.1);
    EXPECT_FALSE (engine().playing.load()) << "silent after 2 s";
    // Once silent, the deck must stand still. If it ran on unheard, resuming would skip part of
    // the song.
    const auto held = engine().deckAPos();
    EXPECT_TRUE (silentFrom (play (0.1), 0));
    EXPECT_EQ (engine().deckAPos(), held);
    // The step sees an engine that stopped by itself and must keep this as a pause, without
    // starting anything.
    core.musicTick();
    EXPECT_FALSE (core.show.songPlaying);

    core.songPlayPause();
    EXPECT_TRUE (core.show.songPlaying);
    EXPECT_TRUE (engine().playing.load());
    EXPECT_EQ (engine().fadeLevel.load(), 0.0f);
    // 0.45 s and then 0.51 s in all, on either side of the half second the fade in takes.
    play (0.45);
    EXPECT_GT (engine().fadeStep.load(), 0.0f) << "still fading in";
    play (0.06);
    EXPECT_EQ (engine().fadeStep.load(), 0.0f);
    EXPECT_EQ (engine().fadeLevel.load(), 1.0f);
    EXPECT_GT (engine().deckAPos(), held) << "goes on from where it paused";
}

TEST_F (SongCommands, PlayDuringAFadingPauseTurnsTheFadeBackFromItsLevel)
{
    add ("A");
    core.playSong (0);
    ASSERT_TRUE (decoded());
    core.songPlayPause();
    // Halfway through the 2 s fade the level is about 0.5. Fading in covers the full range in 0.5
    // s, so the way back up needs 0.25 s and the 0.3 s pulled below are enough.
    play (1.0);
    const auto level = engine().fadeLevel.load();
    EXPECT_NEAR (level, 0.5f, 0.01f);

    core.songPlayPause();
    EXPECT_TRUE (core.show.songPlaying);
    EXPECT_GT (engine().fadeStep.load(), 0.0f);
    EXPECT_EQ (engine().fadeLevel.load(), level) << "from the current level, not from silence";
    play (0.3);
    EXPECT_EQ (engine().fadeLevel.load(), 1.0f) << "half the way up takes a quarter second";
}

// A finished pause leaves the fade level at 0. Starting another song has to set it back to 1, or
// that song would run without being heard.
TEST_F (SongCommands, StartingASongAfterAPauseFadedOutPlaysAtFullLevel)
{
    const int a = add ("A"), b = add ("C");
    cache (a);
    cache (b);
    core.playSong (0);
    core.songPlayPause();
    // Longer than the 2 s fade, so the engine has come to rest and the next song starts directly,
    // without a crossfade.
    play (2.1);
    ASSERT_FALSE (engine().playing.load());

    core.playSong (1);
    EXPECT_TRUE (engine().playing.load());
    EXPECT_EQ (engine().playingId.load(), b);
    EXPECT_EQ (engine().fadeLevel.load(), 1.0f);
    EXPECT_EQ (engine().fadeStep.load(), 0.0f);
    EXPECT_GT (play (0.2).getMagnitude (0, 0, 9600), 0.05f) << "not silent";
    core.musicTick();
    EXPECT_TRUE (core.show.songPlaying);
}

// Here the pause is only half faded when the next song is chosen. If its fade went on, it would
// reach zero during the new song and stop the engine.
TEST_F (SongCommands, CrossfadeIntoASongDuringAPausesFadeDoesNotEndPaused)
{
    const int a = add ("A"), b = add ("C");
    cache (a);
    cache (b);
    core.playSong (0);
    play (0.5);
    core.songPlayPause();
    play (1.0);

    core.playSong (1);      // crossfades over 0.8 s
    // Outlasts both the crossfade and the 1 s that was left of the pause's fade, so a leftover
    // fade would have ended by now.
    play (2.5);
    EXPECT_TRUE (engine().playing.load());
    EXPECT_EQ (engine().playingId.load(), b);
    EXPECT_EQ (engine().fadeLevel.load(), 1.0f);
    EXPECT_GT (play (0.2).getMagnitude (0, 0, 9600), 0.05f);
    core.musicTick();
    EXPECT_TRUE (core.show.songPlaying);
    EXPECT_EQ (core.show.playingSong, 1);
}

TEST_F (SongCommands, PreviousRestartsASongMoreThanThreeSecondsIn)
{
    const int a = add ("A"), b = add ("C");
    cache (a);
    cache (b);
    core.playSong (1);
    // Past the 3 s mark, so going back means the start of the same song. The second call comes
    // only 1 s in and moves to the song before.
    play (3.2);

    core.songPrev();
    EXPECT_EQ (engine().deckAPos(), 0);
    EXPECT_EQ (engine().playingId.load(), b);

    play (1.0);
    core.songPrev();
    // The show names the new song as soon as it is chosen, while the engine's playingId follows
    // when the crossfade is over. Code that compares the two must allow for this gap.
    EXPECT_EQ (core.show.playingSong, 0);
    EXPECT_EQ (engine().playingId.load(), b) << "crossfading: the old song is on the playing deck until it ends";
    play (1.0);
    EXPECT_EQ (engine().playingId.load(), a);

    // Before the first song comes the last; next wraps the other way.
    core.songPrev();
    // From index 0 of two songs, previous gives index 1, and next from there gives 0 again. Song A
    // is still within its first 3 s, so it is not restarted instead.
    EXPECT_EQ (core.show.playingSong, 1);
    core.songNext();
    EXPECT_EQ (core.show.playingSong, 0);
}

TEST_F (SongCommands, NextSongIsPreparedByTheLoopMode)
{
    const int a = add ("A"), b = add ("C");
    cache (a);
    cache (b);
    // The pending id counts only while nextReady is set. Without a prepared song the result is -1,
    // which is no song's id.
    const auto prepared = [this] {
        const auto d = engine().decks();
        return d.nextReady ? d.pending.songId : -1;
    };

    struct Case { const char* mode; int playing; int expected; };
    const Case cases[] = {
        { "off", 1, -1 },   // the last song: the list ends
        { "off", 0, b },
        { "song", 1, b },
        { "list", 1, a },   // the first follows the last
        { "list", 0, b },
    };
    for (const auto& c : cases)
    {
        core.show.loopMode = c.mode;
        core.playSong (c.playing);
        core.musicTick();
        EXPECT_EQ (prepared(), c.expected) << c.mode << " playing " << c.playing;
        // Both clips are cached, so the next song is prepared inside the step itself and nothing
        // is left to decode.
        EXPECT_TRUE (core.music.decoding.empty());
        // Stops the deck so that the next case starts its song directly instead of crossfading
        // from this one.
        engine().stop();
    }

    // The prepared song plays on by itself when the first ends, with the show's crossfade.
    core.show.loopMode = "list";
    core.show.crossfade = 1.0;
    core.playSong (0);
    core.musicTick();
    EXPECT_EQ (engine().crossfadeFrames.load(), 48000);
    play (5.05);            // the crossfade began at 4 s; the first song ended at 5 s
    core.musicTick();
    EXPECT_EQ (engine().playingId.load(), b);
    EXPECT_EQ (core.show.playingSong, 1);
    EXPECT_TRUE (core.show.songPlaying);
    // The second song began at 4 s, so after 5.05 s of output it is 1.05 s in. The show's position
    // must come from this song and not from the one that ended.
    EXPECT_NEAR (core.show.songPosition, 1.05, 0.02);
}

//==============================================================================
TEST_F (SongCommands, AnOlderPlayRequestArrivingLaterPlaysNothing)
{
    const int a = add ("A"), b = add ("B");
    // Only B is cached, so the request made first is the one answered last.
    cache (b);

    core.playSong (0);      // A decodes
    core.playSong (1);      // B is cached: plays at once
    EXPECT_EQ (engine().playingId.load(), b);
    ASSERT_TRUE (decoded());
    EXPECT_EQ (core.music.clips.count (a), 1u) << "A's clip is still kept";
    EXPECT_EQ (engine().playingId.load(), b);
    EXPECT_EQ (core.show.playingSong, 1);

    // Both decoding: the later request wins though it arrives last.
    engine().stop();
    // Without cached clips both songs have to decode, and neither request can be answered inside
    // its call.
    core.music.clips.clear();
    core.playSong (1);
    core.playSong (0);
    ASSERT_TRUE (decoded());
    // Gives any crossfade time to finish, so that playingId shows the song that stays.
    play (1.0);
    EXPECT_EQ (engine().playingId.load(), a);
    EXPECT_EQ (core.show.playingSong, 0);
}

// The request for B is still under way when the choice of next song changes. Its late answer must
// not replace the song prepared since then.
TEST_F (SongCommands, ANextSongChosenBeforeTheLoopModeChangedIsNeverPrepared)
{
    const int a = add ("A"), b = add ("B");
    cache (a);
    core.show.loopMode = "list";
    core.playSong (0);
    core.musicTick();               // asks for B, which decodes
    EXPECT_EQ (core.music.decoding.count (b), 1u);

    core.show.loopMode = "song";
    // Tells the controller that the mode changed, so the choice made under "list" is dropped
    // before the step chooses again.
    core.musicSettings();
    core.musicTick();               // A follows itself now: prepared at once
    EXPECT_EQ (engine().decks().pending.songId, a);

    ASSERT_TRUE (decoded());        // B arrives late
    EXPECT_EQ (engine().decks().pending.songId, a);
    EXPECT_TRUE (engine().decks().nextReady);
}

// The same late arrival, this time caused by a new order of the list. C is cached, so it can be
// prepared while B still decodes.
TEST_F (SongCommands, ANextSongChosenBeforeAMoveIsNeverPrepared)
{
    const int a = add ("A"), b = add ("B"), c = add ("C");
    cache (a);
    cache (c);
    core.playSong (0);
    core.musicTick();               // asks for B
    EXPECT_EQ (core.music.decoding.count (b), 1u);

    core.moveSong (2, 1);           // A, C, B
    core.musicTick();
    EXPECT_EQ (engine().decks().pending.songId, c);
    ASSERT_TRUE (decoded());
    EXPECT_EQ (engine().decks().pending.songId, c);
}

//==============================================================================
TEST_F (SongCommands, RemovingThePlayingSongStopsTheMusicAndOthersKeepItPlaying)
{
    const int a = add ("A"), b = add ("B"), c = add ("C");
    cache (b);
    core.playSong (1);
    // Both marks are list indexes, so a removal in front of them has to move them down by one to
    // stay on the same songs.
    core.show.selectedSong = 2;

    core.removeSong (0);
    EXPECT_EQ (engine().playingId.load(), b);
    EXPECT_EQ (core.show.playingSong, 0);
    EXPECT_EQ (core.show.selectedSong, 1) << "past the end of the shorter list";
    EXPECT_TRUE (core.show.songPlaying);

    core.removeSong (0);            // B, the playing song
    EXPECT_FALSE (engine().playing.load());
    EXPECT_EQ (engine().playingId.load(), -1);
    EXPECT_FALSE (core.show.songPlaying);
    // The clip goes with its song. Left in the cache, it would hold memory that no list entry
    // could use.
    EXPECT_EQ (core.music.clips.count (b), 0u);
    ASSERT_EQ (core.show.songs.size(), 1u);
    EXPECT_EQ (core.show.songs[0].id, c);
    // The list holds only C now, so both indexes come to rest at 0. The index alone does not mean
    // that a song plays; songPlaying tells that.
    EXPECT_EQ (core.show.playingSong, 0);
    EXPECT_EQ (core.show.selectedSong, 0);
    (void) a;

    core.removeSong (5);            // outside: nothing
    EXPECT_EQ (core.show.songs.size(), 1u);
}

TEST_F (SongCommands, MovingSongsKeepsThePlayingAndSelectedSongsMarked)
{
    add ("A");
    const int b = add ("B");
    const int c = add ("C");
    // Sets the marks directly, since moving songs needs neither a decode nor a running engine.
    core.show.playingSong = 1;
    core.show.selectedSong = 2;

    // A, B, C becomes A, C, B. The playing mark follows B from 1 to 2, and the selected mark
    // follows C from 2 to 1.
    core.moveSong (1, 2);
    EXPECT_EQ (idOf (2), b);
    EXPECT_EQ (core.show.playingSong, 2);
    EXPECT_EQ (core.show.selectedSong, 1);
    EXPECT_EQ (idOf (1), c);

    // With three songs the last index is 2, so 3 is refused as a whole and not cut down to the end
    // of the list.
    core.moveSong (0, 3);           // outside: nothing
    core.moveSong (1, 1);
    EXPECT_EQ (idOf (2), b);
}

TEST_F (SongCommands, LoopVolumeAndSeek)
{
    const int a = add ("A");
    cache (a);
    // Starts at "list" to cover the wrap: the modes go from "list" to "off" and then to "song".
    core.show.loopMode = "list";
    core.songLoopNext();
    EXPECT_EQ (core.show.loopMode, "off");
    EXPECT_EQ (said.strings.getLast(), "PLAYS THE LIST ONCE");
    core.songLoopNext();
    EXPECT_EQ (said.strings.getLast(), "REPEATS THE SONG");

    core.songVolume (0.3f);
    EXPECT_EQ (core.show.songVolume, 0.3f);
    EXPECT_EQ (engine().volume.load(), 0.3f);

    core.playSong (0);
    // Starting a song must not reset the volume chosen before it.
    EXPECT_EQ (engine().volume.load(), 0.3f);
    core.songSeek (2.5);
    // 2.5 s at 48000 frames per second. The show's position changes inside the call too, without
    // waiting for a step.
    EXPECT_EQ (engine().deckAPos(), 120000);
    EXPECT_EQ (core.show.songPosition, 2.5);
    core.songRewind();
    EXPECT_EQ (engine().deckAPos(), 0);
    EXPECT_EQ (core.show.songPosition, 0.0);
}

//==============================================================================
TEST_F (SongCommands, DecodedAudioStaysWithinTheBudget)
{
    // The variables follow the order in the list and not the file names: b is song C at index 1,
    // and c is song B at index 2.
    const int a = add ("A"), b = add ("C"), c = add ("B");
    const auto songBytes = clipBytes (5 * 48000);

    // Room for two songs and a half: the third pushes out the oldest one not playing.
    core.setClipBudget (std::make_shared<ClipBudget> (songBytes * 5 / 2));
    cache (a);
    cache (b);
    // Playing C protects its clip, which leaves A as the one that can go when B needs room.
    core.playSong (1);      // C plays
    cache (c);
    EXPECT_EQ (core.music.clips.count (a), 0u) << "the oldest clip not in use went";
    EXPECT_EQ (core.music.clips.count (b), 1u);
    EXPECT_EQ (core.music.clips.count (c), 1u);
    EXPECT_LE (core.clipBudgetInUse().used(), core.clipBudgetInUse().limit);

    // A song larger than half the budget is refused with a message.
    engine().stop();
    core.music.clips.clear();
    core.setClipBudget (std::make_shared<ClipBudget> (songBytes * 2 - 2));
    core.playSong (0);
    // Half of this budget is one byte less than the song needs, so A is refused even though
    // nothing else is cached.
    ASSERT_TRUE (decoded());
    EXPECT_TRUE (said.contains ("A IS TOO LONG TO PLAY")) << said.joinIntoString ("|");
    EXPECT_FALSE (engine().playing.load());
    EXPECT_EQ (core.clipBudgetInUse().used(), 0);

    // Fits alone, but the playing and the prepared songs hold the budget.
    core.setClipBudget (std::make_shared<ClipBudget> (songBytes * 2));
    core.playSong (0);
    ASSERT_TRUE (decoded());
    core.musicTick();       // prepares C
    ASSERT_TRUE (decoded());
    ASSERT_EQ (engine().decks().pending.songId, b);
    // B has no room beside A and C, and neither of those may be dropped for it. The request fails
    // and A plays on.
    core.playSong (2);
    ASSERT_TRUE (decoded());
    EXPECT_TRUE (said.contains ("NOT ENOUGH MEMORY TO PLAY B")) << said.joinIntoString ("|");
    EXPECT_EQ (engine().playingId.load(), a);
    EXPECT_LE (core.clipBudgetInUse().used(), core.clipBudgetInUse().limit);
}

//==============================================================================
TEST_F (SongCommands, TheMusicStepLeavesTheEnginesLockAloneBelowFourClipsAndTrimsFromFour)
{
    const int a = add ("A"), b = add ("B"), c = add ("C"), d = add ("D");
    core.playSong (0);
    ASSERT_TRUE (decoded());
    // All deck work has to be finished before the lock is measured: the playing song is started
    // and the next one prepared, so the later steps have nothing left to change.
    play (0.1);
    cache (b);
    core.musicTick();       // prepares the next song, B, a deck operation that takes the lock
    ASSERT_TRUE (decoded());
    ASSERT_EQ (engine().decks().pending.songId, b);

    // Another thread holds the engine's lock while the step runs: a step that
    // takes it waits until the other thread lets go, which it does once the
    // step is done or after a generous bound.
    const auto stepWaitedForTheLock = [this]
    {
        std::atomic<bool> held { false }, stepDone { false }, gaveUp { false };
        std::thread holder ([&]
        {
            const SpinHold hold (engine().lock);
            held = true;
            const auto start = std::chrono::steady_clock::now();
            // The bound keeps a step that does need the lock from hanging the test: the holder
            // lets go in the end, and gaveUp records that it had to.
            while (! stepDone && std::chrono::steady_clock::now() - start < std::chrono::seconds (60))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            gaveUp = ! stepDone;
        });
        // The step may start only once the lock is really held, or it could slip through before
        // and prove nothing.
        while (! held)
            std::this_thread::yield();
        core.musicTick();
        stepDone = true;
        // The thread uses the local flags by reference, so it must end before they go out of
        // scope.
        holder.join();
        return gaveUp.load();
    };

    ASSERT_EQ (core.music.clips.size(), 2u);
    for (int step = 0; step < 3; ++step)
        EXPECT_FALSE (stepWaitedForTheLock()) << "two clips cached, step " << step;
    EXPECT_EQ (core.music.clips.size(), 2u) << "idle clips stay below four";

    // From four clips on, the idle ones go.
    cache (c);
    cache (d);
    ASSERT_EQ (core.music.clips.size(), 4u);
    // Called with the lock free, since trimming has to ask the engine which clips are in use.
    core.musicTick();
    EXPECT_EQ (core.music.clips.count (a), 1u) << "the playing song's clip stays";
    EXPECT_EQ (core.music.clips.count (c), 0u);
    EXPECT_EQ (core.music.clips.count (d), 0u);
}
