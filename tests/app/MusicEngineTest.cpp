/*
 * Drives the engine on the test's own thread, with no sound device. deckFor turns a song and its
 * clip into a deck, startNow puts that on deck A, a prepared or chosen deck comes in as deck B,
 * and each pulled block moves the positions on and returns samples to compare. When the outgoing
 * song ends, the incoming one moves over to deck A. Most tests run at lowRate, 1000 frames a
 * second, so times in seconds read directly as frames. Table rows often share one engine, and each
 * begins with startNow to replace what the row before left.
 */
#include "MusicTestSupport.h"

#include <functional>
#include <vector>

// The engine offline: decks made from songs, the sound of one deck (fades, the
// loop seam), crossfades, the master fade, the end of a song and the spin lock,
// checked frame by frame on clips of known constant values.

using namespace GM;
using namespace GM::Test;
using int64 = juce::int64;

namespace
{
    // Clips hold 16-bit steps of 1/32768: these values come back exactly.
    const Frame A { 0.5f, 0.3125f };
    // The two channels differ within A and within B, and the left ones have opposite signs, so
    // swapped channels or the wrong deck show up in a single frame.
    const Frame B { -0.375f, 0.1875f };
    const Frame full { 0.75f, 0.75f };

    // Tests that need another rate, or the engine as it is before a device prepares it, build
    // their own engine instead of using this one.
    class MusicEngineTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            engine.prepareToPlay (64, lowRate);
            // A new engine has a volume of 0.8, which would scale every expected sample.
            engine.volume = 1.0f;
        }

        MusicEngine engine;
    };
}

//==============================================================================
TEST (MusicEngineDeckRule, DecksFromSongs)
{
    // The expected values are in frames. partStart and partEnd are positions in the clip, the end
    // not included; total is how long the song plays and may be longer than the part, which then
    // loops.
    struct Case
    {
        const char* name;
        Song song;
        int clipFrames;
        double clipRate;
        int64 partStart, partEnd, total, fadeIn, tailFade;
    };

    // A part keeps at least one frame: a start at 15 s in a clip of 10000 frames becomes 9999 to
    // 10000. A start later than 0 brings a fade-in of 0.02 s. The tail fade is a quarter of the
    // play time, 1.5 s at most: 4 s gives 1000 frames, while 90 s would give 22500 and is cut to
    // 1500. The rounding row runs at 8 frames a second, so 0.0625, 0.6875 and 0.5625 s are 0.5,
    // 5.5 and 4.5 frames and become 1, 6 and 5.
    const Case cases[] = {
        { "a trimmed part that loops", makeSong (1, 200, 10, 70, 90), 200000, lowRate, 10000, 70000, 90000, 20, 1500 },
        { "a whole song", makeSong (1, 10, 0, 10, 10), 10000, lowRate, 0, 10000, 10000, 0, 0 },
        { "an end trim fades a quarter of its time", makeSong (1, 10, 0, 4, 4), 10000, lowRate, 0, 4000, 4000, 0, 1000 },
        { "a short part later in the song", makeSong (1, 10, 2, 3, 1), 10000, lowRate, 2000, 3000, 1000, 20, 250 },
        { "a start before the song", makeSong (1, 10, -1, 10, 11), 10000, lowRate, 0, 10000, 11000, 0, 0 },
        { "a start past the clip", makeSong (1, 20, 15, 20, 5), 10000, lowRate, 9999, 10000, 5000, 20, 1250 },
        { "an end before the start", makeSong (1, 10, 5, 4, 0.1), 10000, lowRate, 5000, 5001, 100, 20, 25 },
        { "not measured yet: the whole clip", makeSong (1, 0, 0, 0, 0), 5000, lowRate, 0, 5000, 5000, 0, 0 },
        { "an end of 0 plays to the song's length", makeSong (1, 8, 0, 0, 8), 10000, lowRate, 0, 8000, 8000, 0, 0 },
        { "halves round away from zero", makeSong (1, 2, 0.0625, 0.6875, 0.5625), 16, 8.0, 1, 6, 5, 0, 1 },
        // Broken times from a damaged show file count as unset.
        { "a start that is not a number", makeSong (1, 10, std::nan (""), 10, 10), 10000, lowRate, 0, 10000, 10000, 0, 0 },
        { "an endless length, a broken end and a negative time",
          makeSong (1, HUGE_VAL, 0, std::nan (""), -5), 5000, lowRate, 0, 5000, 5000, 0, 0 },
        { "an endless play time plays the part once", makeSong (1, 10, 0, 4, HUGE_VAL), 10000, lowRate, 0, 4000, 4000, 0, 1000 },
        { "a play time of years is cut to a week", makeSong (1, 10, 0, 4, 1.0e9), 10000, lowRate, 0, 4000, 604800000, 0, 1500 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The third argument is the frame where a second value takes over; the largest int puts it
        // past the end, so the whole clip holds A.
        const auto clip = makeClip (c.clipFrames, A, std::numeric_limits<int>::max(), {}, c.clipRate);
        const auto d = MusicEngine::deckFor (c.song, clip);
        EXPECT_EQ (d.partStart, c.partStart);
        EXPECT_EQ (d.partEnd, c.partEnd);
        EXPECT_EQ (d.total, c.total);
        EXPECT_EQ (d.fadeIn, c.fadeIn);
        EXPECT_EQ (d.tailFade, c.tailFade);
        EXPECT_EQ (d.pos, 0);
        // A start of -1 marks a deck with no fade-out set, since 0 would be a real position.
        EXPECT_EQ (d.fadeOutStart, -1);
        EXPECT_EQ (d.fadeOutLen, 0);
        EXPECT_EQ (d.songId, 1);
        EXPECT_TRUE (d.active);
        // Comparing the pointers shows that the deck shares the clip instead of copying its
        // samples.
        EXPECT_EQ (d.clip, clip);
    }
}

// The deck still carries its song id, but with no sound to play its lengths stay 0, and starting
// it leaves the engine idle.
TEST (MusicEngineDeckRule, WithoutAClipTheDeckIsInactive)
{
    const auto d = MusicEngine::deckFor (makeSong (7, 10, 1, 5, 4), nullptr);
    EXPECT_FALSE (d.active);
    EXPECT_EQ (d.songId, 7);
    EXPECT_EQ (d.total, 0);
    EXPECT_EQ (d.partEnd, 0);
    EXPECT_EQ (d.clip, nullptr);

    MusicEngine engine;
    engine.startNow (d);
    EXPECT_FALSE (engine.playing.load());
    EXPECT_TRUE (silentFrom (pull (engine, 256), 0));
}

//==============================================================================
TEST_F (MusicEngineTest, FadesOfOneDeck)
{
    struct Case
    {
        const char* name;
        Song song;
        int frame;
        double gain;
    };

    // Fade-ins follow a sine over a quarter turn, so half way the gain is about 0.707, not 0.5.
    // The tail fade is a straight line: with 4000 frames and a tail of 1000, frame 3001 has (4000
    // - 3001) / 1000 = 0.999.
    const auto sinAt = [] (double x) { return std::sin (x * quarterTurn); };
    const Case cases[] = {
        { "a part from the beginning starts at full level", makeSong (1, 10, 0, 10, 10), 0, 1.0 },
        { "a later part fades in over 0.02 s: first frame", makeSong (1, 10, 1, 10, 9), 0, 0.0 },
        { "fade-in, second frame", makeSong (1, 10, 1, 10, 9), 1, sinAt (1.0 / 20) },
        { "fade-in, half way", makeSong (1, 10, 1, 10, 9), 10, sinAt (0.5) },
        { "fade-in, last frame", makeSong (1, 10, 1, 10, 9), 19, sinAt (19.0 / 20) },
        { "fade-in over", makeSong (1, 10, 1, 10, 9), 20, 1.0 },
        { "a whole song has no tail fade", makeSong (1, 10, 0, 10, 10), 9999, 1.0 },
        { "tail fade not yet begun", makeSong (1, 10, 0, 4, 4), 3000, 1.0 },
        { "tail fade, first frame", makeSong (1, 10, 0, 4, 4), 3001, 0.999 },
        { "tail fade, half way", makeSong (1, 10, 0, 4, 4), 3500, 0.5 },
        { "tail fade, last frame", makeSong (1, 10, 0, 4, 4), 3999, 0.001 },
        { "a shortened song fades a quarter of its plays-for time", makeSong (1, 10, 0, 10, 2), 1750, 0.5 },
        { "the tail fade lasts 1.5 s at most", makeSong (1, 10, 0, 10, 8), 7250, 0.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        engine.startNow (MusicEngine::deckFor (c.song, makeClip (10000, A)));
        // Pulling one frame more than the index makes the checked frame the last one rendered.
        const auto out = pull (engine, c.frame + 1);
        expectFrame (out, c.frame, A * c.gain);
    }
}

TEST_F (MusicEngineTest, LoopSeam)
{
    // Part [1000, 3000) holds A; the audio after the part holds B. Plays for 5 s:
    // passes begin at 0, 2000 and 4000; the tail fades over the last 1.25 s.
    const auto clip = makeClip (5000, A, 3000, B);
    // The part is 2000 frames long and the song plays for 5000, so it runs two and a half times.
    // Its tail fade begins at 3750 and therefore covers the third pass's seam.
    const auto looped = makeSong (1, 5, 1, 3, 5);
    const auto atClipEnd = makeSong (1, 5, 3, 5, 5);   // nothing follows the part: silence

    // For 50 frames the new pass rises under a sine while the audio that follows the part sinks
    // under a cosine. At offset 0 just the following audio is heard, which continues the pass that
    // has ended without a jump in the sound.
    const auto seam = [] (Frame part, Frame after, int offset) {
        const double a = offset / 50.0 * quarterTurn;
        return part * std::sin (a) + after * std::cos (a);
    };
    // The tail multiplies the finished seam: 0.8 at position 4000 and 0.776 at 4030.
    const auto tail = [] (int pos) { return (5000.0 - pos) / 1250.0; };

    struct Case
    {
        const char* name;
        Song song;
        int frame;
        Frame expected;
    };
    const Case cases[] = {
        { "the first pass ends plainly", looped, 1999, A },
        { "the second pass begins with the audio after the part", looped, 2000, B },
        { "half way through the seam", looped, 2025, seam (A, B, 25) },
        { "last frame of the seam", looped, 2049, seam (A, B, 49) },
        { "after the seam", looped, 2050, A },
        { "the third pass's seam under the tail fade", looped, 4000, B * tail (4000) },
        { "inside that seam", looped, 4030, seam (A, B, 30) * tail (4030) },
        { "a part at the end of the clip seams from silence", atClipEnd, 2000, {} },
        { "and rises into its start", atClipEnd, 2025, seam (B, {}, 25) },
        { "after that seam", atClipEnd, 2050, B },
    };

    // The clip is shared by the rows, while each row makes a fresh deck at position 0, so the
    // first pass is never taken for a later one.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        engine.startNow (MusicEngine::deckFor (c.song, clip));
        const auto out = pull (engine, c.frame + 1);
        expectFrame (out, c.frame, c.expected);
    }
}

//==============================================================================
TEST_F (MusicEngineTest, Crossfades)
{
    const Frame a { 0.625f, 0.1875f };
    const Frame b { -0.3125f, 0.5f };
    const auto clipA = makeClip (9000, a);
    const auto clipB = makeClip (20000, b);
    const auto songA = wholeSong (1, 9);
    const auto songB = wholeSong (2, 20);
    const auto songBLater = makeSong (2, 20, 1, 20, 19);    // its own 0.02 s fade-in

    // Equal power: the outgoing deck under a cosine, the incoming one under a sine.
    const auto mix = [&] (double out, double in) {
        // The two progress values are separate because the fades can differ in length. With a
        // crossfade of 20000 frames and a song of 9000, frame 4500 is half way through the
        // fade-out but only 0.225 of the way through the fade-in.
        return a * std::cos (out * quarterTurn) + b * std::sin (in * quarterTurn);
    };

    struct Check { int frame; Frame expected; };
    struct Case
    {
        const char* name;
        int64 crossfade;        // the show's crossfade in frames
        Song incoming;
        int chosenAt;           // frame of a chosen crossfade; -1: automatic, prepared at once
        std::vector<Check> checks;
    };
    // An automatic crossfade begins its own length before the end: 9000 - 3000 = 6000. With a
    // crossfade of 10 it begins at 8990, and the incoming song's own fade-in of 20 wins, so at
    // 8995 the fade-out is at 5 / 10 and the fade-in at 5 / 20. A chosen crossfade takes 800
    // frames whatever the show's setting. Chosen at 8500, it keeps that length although 500 frames
    // are left: the old song stops at 9000 and the new one goes on rising until 9300.
    const Case cases[] = {
        { "3 s automatic crossfade starts 3 s before the end", 3000, songB, -1,
          { { 5999, a }, { 6000, a }, { 6750, mix (0.25, 0.25) }, { 7500, mix (0.5, 0.5) },
            { 8999, mix (2999.0 / 3000, 2999.0 / 3000) }, { 9000, b }, { 9500, b } } },
        { "with no crossfade the next song begins on the next frame", 0, songBLater, -1,
          { { 8999, a }, { 9000, {} }, { 9010, b * std::sin (0.5 * quarterTurn) }, { 9020, b } } },
        { "a crossfade longer than the song begins at once", 20000, songB, -1,
          { { 0, a }, { 4500, mix (0.5, 4500.0 / 20000) }, { 9000, b * std::sin (9000.0 / 20000 * quarterTurn) } } },
        { "the incoming song keeps its own longer fade-in", 10, songBLater, -1,
          { { 8989, a }, { 8995, a * std::cos (0.5 * quarterTurn) + b * std::sin (5.0 / 20 * quarterTurn) },
            { 9005, b * std::sin (15.0 / 20 * quarterTurn) }, { 9010, b } } },
        { "a chosen crossfade takes 0.8 s", 3000, songB, 2000,
          { { 1999, a }, { 2000, a }, { 2400, mix (0.5, 0.5) }, { 2799, mix (799.0 / 800, 799.0 / 800) }, { 2800, b } } },
        { "a chosen crossfade cut short by the end of the playing song", 0, songB, 8500,
          { { 8900, mix (0.5, 0.5) }, { 9000, b * std::sin (500.0 / 800 * quarterTurn) }, { 9300, b } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        engine.crossfadeFrames = c.crossfade;
        engine.startNow (MusicEngine::deckFor (songA, clipA));
        // An automatic crossfade needs the next song prepared before the playing one reaches its
        // fade; here that is done before the first block.
        if (c.chosenAt < 0)
            engine.prepareNext (MusicEngine::deckFor (c.incoming, clipB));

        const int frames = c.checks.back().frame + 1;
        juce::AudioBuffer<float> out (2, frames);
        out.clear();
        const int chosenAt = c.chosenAt < 0 ? 0 : c.chosenAt;
        // The blocks are cut by hand so that one ends exactly at the chosen frame. For 2000, 31
        // blocks of 64 reach 1984, a block of 16 follows, and crossfadeInto is called between
        // blocks, as it would be in use.
        for (int at = 0; at < frames;)
        {
            // Automatic rows have chosenAt set to 0 above, so the row's own value is tested too;
            // otherwise they would start a chosen crossfade at frame 0.
            if (c.chosenAt >= 0 && at == chosenAt)
                engine.crossfadeInto (MusicEngine::deckFor (c.incoming, clipB));
            const int end = at < chosenAt ? chosenAt : frames;
            const int n = std::min (64, end - at);
            engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, at, n));
            at += n;
        }

        for (const auto& check : c.checks)
            expectFrame (out, check.frame, check.expected);

        // The incoming song has become the playing deck.
        EXPECT_EQ (engine.playingId.load(), 2);
        EXPECT_TRUE (engine.playing.load());
        // The prepared deck has been used up, so the engine asks for another.
        EXPECT_TRUE (engine.wantsNext.load());
    }
}

TEST_F (MusicEngineTest, ChangeOfDecksKeepsPositionsAndTheFinishedSong)
{
    engine.crossfadeFrames = 3000;
    const auto clipA = makeClip (9000, A);
    engine.startNow (MusicEngine::deckFor (wholeSong (1, 9), clipA));
    engine.prepareNext (MusicEngine::deckFor (wholeSong (2, 20), makeClip (20000, B)));
    EXPECT_FALSE (engine.wantsNext.load());

    pull (engine, 9000);
    // Decks change at the start of the block after the end, not in the block that plays the last
    // frame. A caller can therefore still read the old id when the old song has just run out.
    EXPECT_EQ (engine.playingId.load(), 1);     // the outgoing song still holds deck A
    pull (engine, 1);
    EXPECT_EQ (engine.playingId.load(), 2);
    EXPECT_TRUE (engine.wantsNext.load());
    EXPECT_TRUE (engine.deckAActive());
    // The incoming song began at 6000 and has played 3000 frames by 9000, plus the one just
    // pulled. Its position moves with it from deck B to deck A, so nothing is repeated or skipped.
    EXPECT_EQ (engine.deckAPos(), 3001);

    const auto decks = engine.decks();
    EXPECT_EQ (decks.a.songId, 2);
    EXPECT_EQ (decks.a.fadeIn, 3000);
    EXPECT_FALSE (decks.b.active);
    // The finished clip stays on the inactive deck, so the audio path does not free memory when
    // the decks change.
    EXPECT_EQ (decks.b.clip, clipA);
    EXPECT_FALSE (decks.nextReady);
}

TEST_F (MusicEngineTest, TheEndOfASongWithNothingPrepared)
{
    engine.startNow (MusicEngine::deckFor (wholeSong (1, 2), makeClip (2000, A)));
    const auto out = pull (engine, 2100);
    expectFrame (out, 1999, A);
    EXPECT_TRUE (silentFrom (out, 2000));
    // The engine turns itself off when the last deck runs out, and the id goes back to -1, which
    // stands for no song.
    EXPECT_FALSE (engine.playing.load());
    EXPECT_EQ (engine.playingId.load(), -1);
    EXPECT_FALSE (engine.deckAActive());

    // A song prepared later does not restart the engine.
    engine.prepareNext (MusicEngine::deckFor (wholeSong (2, 2), makeClip (2000, B)));
    EXPECT_TRUE (silentFrom (pull (engine, 256), 0));
    EXPECT_FALSE (engine.playing.load());
}

//==============================================================================
TEST (MusicEngineMasterFade, PauseAndResume)
{
    // At 1024 frames a second the steps (1/2048 out, 1/512 in) add up exactly.
    enum Kind { Pull, Pause, Resume };
    // The frame count matters for Pull alone; Pause and Resume happen between two blocks.
    struct Step { Kind kind; int frames = 0; };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        bool playing;
        int stepSign;
        float level;
        int64 pos;
    };

    // A fade starts from the current level: 1024 frames of a pause leave 0.5, and 128 frames of a
    // resume add 0.25 to give 0.75. The level changes before a frame is played, so a full pause
    // reaches 0 on its 2048th frame, which is not played, and the position moves on by 2047. The
    // engine counts as playing until then, which is why the row that ends inside a fade-out
    // expects true.
    const Case cases[] = {
        { "a pause fades to silence in 2 s and holds the position",
          { { Pull, 100 }, { Pause }, { Pull, 3000 } }, false, 0, 0.0f, 100 + 2047 },
        { "a resume fades in over 0.5 s",
          { { Pull, 100 }, { Pause }, { Pull, 3000 }, { Resume }, { Pull, 256 } }, true, 1, 0.5f, 2147 + 256 },
        { "a resume ends its fade at full level",
          { { Pull, 100 }, { Pause }, { Pull, 3000 }, { Resume }, { Pull, 600 } }, true, 0, 1.0f, 2147 + 600 },
        { "a resume during the fade-out turns back from the current level",
          { { Pull, 100 }, { Pause }, { Pull, 1024 }, { Resume }, { Pull, 128 } }, true, 1, 0.75f, 100 + 1024 + 128 },
        { "a pause during the fade-in turns back from the current level",
          { { Pull, 100 }, { Pause }, { Pull, 3000 }, { Resume }, { Pull, 256 }, { Pause }, { Pull, 512 } },
          true, -1, 0.25f, 2147 + 256 + 512 },
        { "a second pause while fading out changes nothing",
          { { Pull, 100 }, { Pause }, { Pull, 1024 }, { Pause }, { Pull, 1024 } }, false, 0, 0.0f, 100 + 2047 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new engine for each row, so the level and step begin untouched by the row before.
        MusicEngine engine;
        engine.prepareToPlay (64, 1024.0);
        engine.volume = 1.0f;
        engine.startNow (MusicEngine::deckFor (wholeSong (1, 20), makeClip (20000, full)));

        // Each row ends with a Pull, so this holds the block that matches the final level.
        juce::AudioBuffer<float> last;
        for (const auto& step : c.steps)
        {
            if (step.kind == Pull)
                last = pull (engine, step.frames);
            else if (step.kind == Pause)
                engine.pause();
            else
                EXPECT_TRUE (engine.resume (1.0f));
        }

        EXPECT_EQ (engine.playing.load(), c.playing);
        const auto s = engine.fadeStep.load();
        // Just the direction is compared: 1 while fading in, -1 while fading out and 0 at rest.
        EXPECT_EQ ((s > 0) - (s < 0), c.stepSign);
        EXPECT_FLOAT_EQ (engine.fadeLevel.load(), c.level);
        EXPECT_EQ (engine.deckAPos(), c.pos);
        // The output gain is the level squared, on the last frame pulled.
        expectFrame (last, last.getNumSamples() - 1, full * ((double) c.level * c.level));
    }
}

TEST (MusicEngineMasterFade, APauseEndingMidBlockSilencesTheRest)
{
    MusicEngine engine;
    engine.prepareToPlay (64, 1024.0);
    engine.volume = 0.5f;
    engine.startNow (MusicEngine::deckFor (wholeSong (1, 20), makeClip (20000, full)));
    EXPECT_TRUE (engine.pause());

    // One block of 4096: the level reaches 0 after 2048 frames.
    const auto out = pull (engine, 4096, 4096);
    // The first frame has already taken one step, so its level is 2047 / 2048; this is squared and
    // then scaled by the volume.
    expectFrame (out, 0, full * 0.5 * std::pow (1.0 - 1.0 / 2048, 2));
    expectFrame (out, 2046, full * 0.5 * std::pow (1.0 / 2048, 2), 1e-7f);
    EXPECT_TRUE (silentFrom (out, 2047));
    // The return value tells whether there was anything to pause: true for the first call, false
    // now that the fade has stopped the engine.
    EXPECT_FALSE (engine.pause());      // nothing left to pause
    EXPECT_FALSE (engine.playing.load());
    EXPECT_EQ (engine.deckAPos(), 2047);
    // The paused deck stays active with its position, which is what a later resume continues from.
    EXPECT_TRUE (engine.deckAActive());
}

//==============================================================================
TEST_F (MusicEngineTest, ABlockMeetingTheLockIsSilentAndMovesNothing)
{
    // Each set-up leaves a different value in motion, a position, a second deck or the fade level,
    // and 100 more frames are pulled so that the lock is met in the middle of it. The last one
    // resumes after 1500 of the pause's 2000 frames, while the song is still sounding.
    struct Case
    {
        const char* name;
        std::function<void (MusicEngine&)> setUp;
    };
    const Case cases[] = {
        { "playing", [] (MusicEngine&) {} },
        { "crossfading", [] (MusicEngine& e) { e.crossfadeInto (MusicEngine::deckFor (wholeSong (2, 9), makeClip (9000, B))); } },
        { "fading out", [] (MusicEngine& e) { e.pause(); } },
        { "fading in", [] (MusicEngine& e) { e.pause(); pull (e, 1500); e.resume (1.0f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        engine.startNow (MusicEngine::deckFor (wholeSong (1, 9), makeClip (9000, A)));
        pull (engine, 100);
        c.setUp (engine);
        pull (engine, 100);

        const auto before = engine.decks();
        const auto level = engine.fadeLevel.load();
        const auto step = engine.fadeStep.load();
        // The counter runs on from row to row in the shared engine, so the test compares with its
        // value before the block.
        const auto missed = engine.missedBlocks.load();
        juce::AudioBuffer<float> out (2, 64);
        out.clear();
        {
            // The spin lock cannot be entered twice, even by the same thread. That the call below
            // returns at all shows that a block gives up on a held lock instead of waiting for it.
            const juce::SpinLock::ScopedLockType hold (engine.lock);
            out.setSample (0, 10, 1.0f);    // must be cleared all the same
            engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 64));
        }
        EXPECT_TRUE (silentFrom (out, 0));
        EXPECT_EQ (engine.missedBlocks.load(), missed + 1) << "the silent block is counted";

        const auto after = engine.decks();
        EXPECT_EQ (after.a.pos, before.a.pos);
        EXPECT_EQ (after.b.pos, before.b.pos);
        EXPECT_EQ (after.b.active, before.b.active);
        EXPECT_EQ (engine.deckAPos(), before.a.pos);
        EXPECT_EQ (engine.fadeLevel.load(), level);
        EXPECT_EQ (engine.fadeStep.load(), step);

        // The next block goes on from there.
        pull (engine, 10);
        EXPECT_EQ (engine.deckAPos(), before.a.pos + 10);
        EXPECT_EQ (engine.missedBlocks.load(), missed + 1);
    }
}

TEST_F (MusicEngineTest, ChannelsOfTheDevice)
{
    engine.startNow (MusicEngine::deckFor (wholeSong (1, 9), makeClip (9000, A)));

    juce::AudioBuffer<float> mono (1, 64);
    mono.clear();
    engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&mono, 0, 64));
    // A device with one channel gets the left side, not a mix of both.
    EXPECT_FLOAT_EQ (mono.getSample (0, 63), A.l);

    // Four channels filled with noise: the first two get the song, the rest silence,
    // and only the block's region is touched.
    juce::AudioBuffer<float> four (4, 128);
    // The filler lies far outside the range of the clips, so a sample left over or overwritten is
    // easy to tell from sound.
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 128; ++i)
            four.setSample (ch, i, 7.0f);
    engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&four, 32, 64));
    for (int i = 32; i < 96; ++i)
    {
        EXPECT_FLOAT_EQ (four.getSample (0, i), A.l);
        EXPECT_FLOAT_EQ (four.getSample (1, i), A.r);
        EXPECT_EQ (four.getSample (2, i), 0.0f);
        EXPECT_EQ (four.getSample (3, i), 0.0f);
    }
    for (int ch = 0; ch < 4; ++ch)
    {
        // The block covers frames 32 to 95, so its neighbours 31 and 96 must keep the filler.
        EXPECT_EQ (four.getSample (ch, 31), 7.0f);
        EXPECT_EQ (four.getSample (ch, 96), 7.0f);
    }
    // The position counts frames, not channels: 64 from the mono block and 64 from this one.
    EXPECT_EQ (engine.deckAPos(), 128);
}

TEST (MusicEngineRate, FortyEightThousandUntilTheDevicePrepares)
{
    MusicEngine engine;
    // Before a device has prepared the engine it already has a usable rate, so seconds can be
    // turned into frames without dividing by 0.
    EXPECT_EQ (engine.sampleRate.load(), 48000.0);
    EXPECT_EQ (engine.volume.load(), 0.8f);
    EXPECT_EQ (engine.playingId.load(), -1);
    engine.prepareToPlay (512, 44100.0);
    EXPECT_EQ (engine.sampleRate.load(), 44100.0);
}

//==============================================================================
TEST_F (MusicEngineTest, MoveTo)
{
    struct Case
    {
        const char* name;
        double seconds;
        int64 pos;
    };
    // Targets are held between 0 and the last frame, 8999, so a move never lands on the end
    // itself. A time that is not finite goes to 0, whereas a huge finite one goes to the last
    // frame.
    const Case cases[] = {
        { "inside the song", 2.5, 2500 },
        { "before the start", -1.0, 0 },
        { "past the end", 100.0, 8999 },
        { "not a number", std::nan (""), 0 },
        { "endlessly far counts as unset", HUGE_VAL, 0 },
        { "years away", 1.0e12, 8999 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        engine.startNow (MusicEngine::deckFor (wholeSong (1, 9), makeClip (9000, A)));
        engine.moveTo (c.seconds);
        EXPECT_EQ (engine.deckAPos(), c.pos);
        EXPECT_TRUE (engine.wantsNext.load());  // nothing prepared
        EXPECT_DOUBLE_EQ (engine.positionSeconds(), (double) c.pos / lowRate);
    }

    // A move during a crossfade drops the incoming song and the fade-out.
    engine.startNow (MusicEngine::deckFor (wholeSong (1, 9), makeClip (9000, A)));
    engine.prepareNext (MusicEngine::deckFor (wholeSong (2, 9), makeClip (9000, B)));
    // Song 3 is chosen while song 2 waits prepared, so there is both a deck fading in and a deck
    // in waiting when the move comes.
    engine.crossfadeInto (MusicEngine::deckFor (wholeSong (3, 9), makeClip (9000, B)));
    pull (engine, 100);
    engine.moveTo (1.0);
    const auto d = engine.decks();
    EXPECT_FALSE (d.b.active);
    EXPECT_EQ (d.b.clip, nullptr);
    EXPECT_EQ (d.a.fadeOutStart, -1);
    EXPECT_EQ (d.a.pos, 1000);
    // Full level on the first frame shows that the move has also undone the fade-out's effect on
    // the sound.
    expectFrame (pull (engine, 1), 0, A);

    // Nothing while idle.
    engine.stop();
    engine.moveTo (1.0);
    EXPECT_EQ (engine.deckAPos(), 0);
    EXPECT_FALSE (engine.deckAActive());
}

TEST_F (MusicEngineTest, RewindowAppliesAnEditedTrim)
{
    const auto clip = makeClip (10000, A);
    engine.startNow (MusicEngine::deckFor (makeSong (1, 10, 1, 10, 9), clip));
    engine.prepareNext (MusicEngine::deckFor (makeSong (2, 10, 0, 10, 10), clip));
    pull (engine, 5000);

    // The edited trim plays for 3 s, but 5000 frames have already gone by, so the position is
    // pulled back to the last frame, 2999. The new tail is a quarter of 3000. Decks are matched by
    // song id, which keeps the prepared song 2 out of it.
    engine.rewindow (makeSong (1, 10, 2, 5, 3));
    auto d = engine.decks();
    EXPECT_EQ (d.a.partStart, 2000);
    EXPECT_EQ (d.a.partEnd, 5000);
    EXPECT_EQ (d.a.total, 3000);
    EXPECT_EQ (d.a.tailFade, 750);
    EXPECT_EQ (d.a.fadeIn, 20);      // kept
    EXPECT_EQ (d.a.pos, 2999);
    EXPECT_EQ (d.pending.total, 10000);   // another song: untouched
    EXPECT_EQ (engine.deckAPos(), 2999);
}

TEST_F (MusicEngineTest, StartStopPrepareAndDrop)
{
    // Values that no start would set by itself, so it shows which call keeps a running fade and
    // which one resets it to full level.
    engine.fadeLevel = 0.3f;
    engine.fadeStep = -0.01f;
    engine.startNowKeepingFade (MusicEngine::deckFor (wholeSong (4, 9), makeClip (9000, A)));
    EXPECT_EQ (engine.fadeLevel.load(), 0.3f);
    EXPECT_EQ (engine.fadeStep.load(), -0.01f);
    EXPECT_EQ (engine.playingId.load(), 4);

    engine.startNow (MusicEngine::deckFor (wholeSong (5, 9), makeClip (9000, A)));
    EXPECT_EQ (engine.fadeLevel.load(), 1.0f);
    EXPECT_EQ (engine.fadeStep.load(), 0.0f);
    EXPECT_TRUE (engine.playing.load());
    EXPECT_TRUE (engine.wantsNext.load());
    EXPECT_EQ (engine.playingId.load(), 5);

    engine.prepareNext (MusicEngine::deckFor (wholeSong (6, 9), nullptr));
    EXPECT_FALSE (engine.decks().nextReady);    // a deck without a clip is never ready
    engine.prepareNext (MusicEngine::deckFor (wholeSong (6, 9), makeClip (9000, B)));
    EXPECT_TRUE (engine.decks().nextReady);
    EXPECT_FALSE (engine.wantsNext.load());
    // The prepared song counts as active too, so a caller that keeps clips for these ids also
    // keeps the next one.
    EXPECT_EQ (engine.activeSongIds(), (std::vector<int> { 5, 6 }));

    engine.dropPrepared();
    EXPECT_FALSE (engine.decks().nextReady);
    EXPECT_EQ (engine.decks().pending.clip, nullptr);
    // Dropping the prepared deck lets go of its clip and raises the request for a next song again.
    EXPECT_TRUE (engine.wantsNext.load());

    engine.volume = 0.4f;
    engine.fadeStep = 0.001f;
    engine.stop();
    EXPECT_FALSE (engine.playing.load());
    EXPECT_EQ (engine.playingId.load(), -1);
    // An idle engine asks for nothing, unlike one that plays with no song prepared.
    EXPECT_FALSE (engine.wantsNext.load());
    EXPECT_FALSE (engine.deckAActive());
    EXPECT_TRUE (engine.activeSongIds().empty());
    // Stopping clears the decks but leaves the volume and the fade step as they were; startNow is
    // what resets the fade.
    EXPECT_EQ (engine.volume.load(), 0.4f);
    EXPECT_EQ (engine.fadeStep.load(), 0.001f);
    EXPECT_TRUE (silentFrom (pull (engine, 64), 0));
}

TEST_F (MusicEngineTest, SwitchToCrossfadesOnlyWhileASongPlays)
{
    // Nothing is playing yet, so the song starts at once on deck A, with no crossfade from
    // silence.
    engine.switchTo (MusicEngine::deckFor (wholeSong (1, 9), makeClip (9000, A)));
    EXPECT_TRUE (engine.playing.load());
    EXPECT_EQ (engine.playingId.load(), 1);
    EXPECT_FALSE (engine.decks().b.active);

    pull (engine, 100);
    engine.switchTo (MusicEngine::deckFor (wholeSong (2, 9), makeClip (9000, B)));
    const auto d = engine.decks();
    EXPECT_TRUE (d.b.active);
    // Both fades get the 0.8 s of a chosen crossfade, and the fade-out starts at the position
    // reached, 100.
    EXPECT_EQ (d.b.fadeIn, 800);
    EXPECT_EQ (d.a.fadeOutStart, 100);
    EXPECT_EQ (d.a.fadeOutLen, 800);
    EXPECT_EQ (engine.playingId.load(), 1);    // until the change of decks
}

//==============================================================================
TEST_F (MusicEngineTest, ClipsAreFreedOnlyOffTheAudioPathAndOutsideTheLock)
{
    int freed = 0, freedInBlock = 0, freedUnderLock = 0;
    bool inBlock = false;
    const auto tracked = [&] (int frames, Frame value) {
        // The copy gives each clip a deleter of the test's own, which notes when and where its
        // last owner lets go.
        auto* raw = new Clip (*makeClip (frames, value));
        return std::shared_ptr<const Clip> (raw, [&] (const Clip* c) {
            ++freed;
            freedInBlock += inBlock ? 1 : 0;
            // Being able to enter the lock here proves that nobody holds it, the calling code
            // included; it is left again at once.
            if (engine.lock.tryEnter())
                engine.lock.exit();
            else
                ++freedUnderLock;
            delete c;
        });
    };
    // The flag is up just while blocks are rendered, so a clip freed in that time is counted
    // against the audio path.
    const auto pullTracked = [&] (int frames) {
        inBlock = true;
        pull (engine, frames);
        inBlock = false;
    };

    engine.startNow (MusicEngine::deckFor (wholeSong (1, 2), tracked (2000, A)));
    engine.prepareNext (MusicEngine::deckFor (wholeSong (2, 2), tracked (2000, B)));
    pullTracked (2100);     // song 2 plays; song 1 waits, finished, on deck B
    engine.prepareNext (MusicEngine::deckFor (wholeSong (3, 2), tracked (2000, A)));
    pullTracked (2000);     // song 3 comes in over deck B: song 1's clip is handed back
    // Three songs have been through the decks and no clip is gone: the audio path sets a replaced
    // clip aside, and dropRetired frees it later from outside.
    EXPECT_EQ (freed, 0);

    engine.dropRetired();
    EXPECT_EQ (freed, 1);

    engine.startNow (MusicEngine::deckFor (wholeSong (4, 2), tracked (2000, B)));   // frees 2 and 3
    EXPECT_EQ (freed, 3);
    // This must release the last clip before the test ends: the deleters refer to local variables,
    // which are gone by the time the fixture destroys the engine.
    engine.stop();
    EXPECT_EQ (freed, 4);
    EXPECT_EQ (freedInBlock, 0);
    EXPECT_EQ (freedUnderLock, 0);
}
