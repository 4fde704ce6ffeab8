/*
 * Checks the music bar at three levels: static functions on plain values, the pills and the slider
 * after a refresh, and the pixels of a snapshot. The bar keeps a reference to the show and takes
 * over its changes in refresh(), so a test edits the show, refreshes and then looks. The click and
 * pixel tests share one geometry: a bar 1680 by 150 with its waveform strip from x 676 to 1280 and
 * y 48 to 134. A change of layout moves those numbers together.
 */
#include "show/Palette.h"
#include "ui/control/MusicBar.h"

#include "ViewSupport.h"

#include <gtest/gtest.h>

namespace
{
    using namespace GM::Test;

    /** A scanned song of 100 s, trimmed to 20..80, every peak full. */
    GM::Song trimmedSong()
    {
        GM::Song song;
        song.name = "Morning light";
        song.length = 100;
        song.start = 20;
        song.end = 80;
        // Equal to end - start, so the part plays exactly once; play positions count from the
        // start of the part, not of the song.
        song.playFor = 60;
        song.peaks.assign (1400, 1.0f);
        return song;
    }

    struct MusicBarTest : PaintedView
    {
        MusicBarTest()
        {
            // The size comes first because the bounds and pixels checked below depend on it. The
            // refresh then gives the bar a known state, without which the "nothing" case of the
            // repaint test would have no baseline.
            bar.setSize (1680, 150);
            bar.refresh();
        }

        // Declared before the bar, which is built from a reference to it and must be destroyed
        // first.
        GM::Show show;
        GM::MusicBar bar { show };
    };

    TEST_F (MusicBarTest, RefreshRepaintsOnlyWhenWhatTheBarShowsChanged)
    {
        struct Case { const char* what; std::function<void (GM::Show&)> change; bool repaints; };
        // The show is not reset between cases, so each change is measured against what the
        // previous refresh left. A new case must therefore set a value that differs from the one
        // already held.
        const Case cases[] = {
            { "nothing", [] (GM::Show&) {}, false },
            { "the grade", [] (GM::Show& s) { s.grade.saturation = 40; }, false },
            { "the loop", [] (GM::Show& s) { s.loopMode = "song"; }, true },
            { "the volume", [] (GM::Show& s) { s.songVolume = 0.3f; }, true },
            { "playing", [] (GM::Show& s) { s.songPlaying = ! s.songPlaying; }, true },
            { "the position", [] (GM::Show& s) { s.songPosition += 1; }, true },
            { "the crossfade", [] (GM::Show& s) { s.crossfade = 5; }, true },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            c.change (show);
            EXPECT_EQ (repaints (bar, [this] { bar.refresh(); }), c.repaints);
        }
    }

    TEST_F (MusicBarTest, LoopPillFollowsTheLoopMode)
    {
        struct Case
        {
            const char* mode;
            const char* label;
            bool lit;
        };

        // A mode that is neither "off" nor "song" counts as the list loop, as "something" shows.
        for (const auto& c : { Case { "off", "PLAY ONCE", false }, Case { "song", "LOOP SONG", true },
                               Case { "list", "LOOP LIST", true }, Case { "something", "LOOP LIST", true } })
        {
            show.loopMode = c.mode;
            bar.refresh();
            EXPECT_EQ (bar.loopPill.getButtonText(), c.label) << c.mode;
            EXPECT_EQ (bar.loopPill.on, c.lit) << c.mode;
        }
    }

    TEST_F (MusicBarTest, PlayPillShowsPauseWhilePlaying)
    {
        EXPECT_EQ (bar.playPill.icon, GM::Pill::play);
        EXPECT_FALSE (bar.playPill.on);

        show.songPlaying = true;
        // The pill does not watch the show: its icon and its lit state change at the refresh.
        bar.refresh();
        EXPECT_EQ (bar.playPill.icon, GM::Pill::pause);
        EXPECT_TRUE (bar.playPill.on);

        for (auto* pill : { &bar.folderPill, &bar.prevPill, &bar.playPill, &bar.nextPill })
            EXPECT_TRUE (pill->round);
        EXPECT_EQ (bar.loopPill.textHeight, 13.5f);
        EXPECT_EQ (bar.playlistPill.textHeight, 13.5f);
        EXPECT_EQ (bar.playPill.getBounds(), juce::Rectangle<int> (156, 58, 66, 66));
        // The slider ends at 1304 + 356 = 1660, which leaves 20 pixels to the right edge of the
        // bar.
        EXPECT_EQ (bar.volumeSlider.getBounds(), juce::Rectangle<int> (1304, 69, 356, 44));
    }

    TEST_F (MusicBarTest, VolumeShowsPercentRoundedHalfAwayFromZeroWithoutReportingIt)
    {
        int reported = 0;
        // Counts reports while refresh sets the slider. If those were reported, a listener could
        // write the rounded 13 back as 0.13 over a volume of 0.125.
        bar.volumeSlider.onChange = [&] (double) { ++reported; };

        struct Case
        {
            float volume;
            double shown;
        };

        // 0.125 and 0.625 are exact in binary, so they give true halves: 12.5 becomes 13 and 62.5
        // becomes 63, where rounding to even would give 12 and 62.
        for (const auto& c : { Case { 0.805f, 81 }, Case { 0.8f, 80 }, Case { 0.125f, 13 }, Case { 0.0f, 0 },
                               Case { 0.625f, 63 }, Case { 1.0f, 100 } })
        {
            show.songVolume = c.volume;
            bar.refresh();
            EXPECT_EQ (bar.volumeSlider.value, c.shown) << c.volume;
            EXPECT_EQ (GM::MusicBar::volumePercent (c.volume), c.shown) << c.volume;
        }

        EXPECT_EQ (reported, 0);
    }

    TEST_F (MusicBarTest, SongLineSaysWhatPlays)
    {
        EXPECT_EQ (GM::MusicBar::songLine (show), "NO SONGS - TAP THE FOLDER TO ADD SONGS OR A WHOLE FOLDER");

        show.songs = { trimmedSong(), trimmedSong(), trimmedSong() };
        show.songs[1].name = "second Song";
        EXPECT_EQ (GM::MusicBar::songLine (show), "3 SONGS IN THE PLAYLIST");

        // Index 3 is one past the last of three songs, so the line falls back to the count as if
        // none were playing.
        show.playingSong = 3;
        EXPECT_EQ (GM::MusicBar::songLine (show), "3 SONGS IN THE PLAYLIST");

        show.playingSong = 1;
        // The place is counted from 1 for the reader, so index 1 reads as 2 / 3.
        EXPECT_EQ (GM::MusicBar::songLine (show), "2 / 3    second Song") << "the name as it is";
    }

    TEST_F (MusicBarTest, ClickInTheStripSeeksWithinThePart)
    {
        // At 1680 wide the strip runs from 676 over 604 pixels; the song is 100 s, its part 20..80.
        struct Case
        {
            float x, y;
            bool seeks;
            double seconds;
        };

        // A click's share of the strip is taken of the whole song, then the start is subtracted
        // and the result held to 0..60. At 0.5 that is 50 - 20 = 30; at 0.9 it is 90 - 20 = 70,
        // held to 60. The strip includes its left and top edges and excludes its right and bottom
        // ones, hence 48 in and 134 out.
        const Case cases[] = {
            { 676, 90, true, 0 },                   // before the part: clamped to 0
            { 676 + 604 * 0.5f, 90, true, 30 },     // the middle of the song, 30 s into the part
            { 676 + 604 * 0.9f, 90, true, 60 },     // past the trimmed end: the part's end
            { 1279, 90, true, 60 },
            { 1280, 90, false, 0 },                 // the strip's right edge is outside
            { 675, 90, false, 0 },
            { 800, 47, false, 0 },
            { 800, 48, true, 100.0 * 124 / 604 - 20 },
            { 800, 134, false, 0 },
        };

        show.songs = { trimmedSong() };
        show.playingSong = 0;

        for (const auto& c : cases)
        {
            const auto t = GM::MusicBar::seekTime (show, c.x, c.y, 1680);
            // ASSERT stops the test here, because reading an empty optional below would be
            // undefined.
            ASSERT_EQ (t.has_value(), c.seeks) << c.x << "," << c.y;
            if (c.seeks)
            {
                EXPECT_NEAR (*t, c.seconds, 1e-3) << c.x << "," << c.y;
            }
        }

        // Through the press handler, once onSeek is wired.
        juce::Array<double> seeks;
        // The first press comes before onSeek is set and must be harmless. The last one, at y 20,
        // lies above the strip, so just the middle press is reported.
        bar.mouseDown (mouseAt (bar, { 980, 90 }));
        bar.onSeek = [&] (double t) { seeks.add (t); };
        bar.mouseDown (mouseAt (bar, { 980, 90 }));
        bar.mouseDown (mouseAt (bar, { 980, 20 }));
        ASSERT_EQ (seeks.size(), 1);
        EXPECT_NEAR (seeks[0], 100.0 * 304 / 604 - 20, 1e-3);
    }

    TEST_F (MusicBarTest, NothingToSeekWithoutAPlayingScannedSong)
    {
        EXPECT_FALSE (GM::MusicBar::seekTime (show, 900, 90, 1680)) << "empty playlist";

        show.songs = { trimmedSong() };
        EXPECT_FALSE (GM::MusicBar::seekTime (show, 900, 90, 1680)) << "none playing";

        show.playingSong = 0;
        // A length of 0 marks a song not yet read; no position can be worked out from it.
        show.songs[0].length = 0;
        EXPECT_FALSE (GM::MusicBar::seekTime (show, 900, 90, 1680)) << "still being read";

        show.songs[0].length = 100;
        // 900 lies inside the strip of a 1680 bar, so it is the width of 1000 alone that takes the
        // answer away.
        EXPECT_FALSE (GM::MusicBar::seekTime (show, 900, 90, 1000)) << "a bar too narrow for a strip";
    }

    TEST_F (MusicBarTest, PlayHeadWrapsWithinARepeatingPart)
    {
        const auto song = trimmedSong();
        // The fraction is of the whole song, trimmed ends included: position 0 is 20 / 100.
        // Position 90 wraps to 90 - 60 = 30 and gives (20 + 30) / 100.
        EXPECT_NEAR (GM::MusicBar::playFraction (song, 0), 0.2, 1e-9);
        EXPECT_NEAR (GM::MusicBar::playFraction (song, 30), 0.5, 1e-9);
        EXPECT_NEAR (GM::MusicBar::playFraction (song, 90), 0.5, 1e-9) << "a part of 60 s played one and a half times";
    }

    TEST_F (MusicBarTest, BarsTakeTheLoudestPeakUnderThem)
    {
        std::vector<float> peaks (1400, 0.1f);
        // The single loud peak lies in bar 1 and must not leak into bar 0. A bar spans 1400 / 201,
        // about 6.97 peaks, so the bounds are rounded down to whole peaks.
        peaks[7] = 0.9f;
        EXPECT_FLOAT_EQ (GM::MusicBar::barValue (peaks, 1, 201), 0.9f);    // bar 1 covers peaks 6..12
        EXPECT_FLOAT_EQ (GM::MusicBar::barValue (peaks, 0, 201), 0.1f);

        // Fewer peaks than bars: each bar still covers one peak.
        const std::vector<float> few { 0.2f, 0.4f };
        EXPECT_FLOAT_EQ (GM::MusicBar::barValue (few, 0, 10), 0.2f);
        // Bar 9 of 10 starts at 9 x 2 / 10 = 1.8, which rounds down to peak 1, the last one.
        EXPECT_FLOAT_EQ (GM::MusicBar::barValue (few, 9, 10), 0.4f);

        // Negative peaks give 0, so a bar never gets a negative height.
        const std::vector<float> silent (1400, -0.5f);
        EXPECT_FLOAT_EQ (GM::MusicBar::barValue (silent, 3, 201), 0.0f);
    }

    TEST_F (MusicBarTest, WaveformDimsTrimsAndLightsWhatHasPlayed)
    {
        show.songs = { trimmedSong() };
        show.playingSong = 0;
        show.songPosition = 10;     // 30 s into the song: the head at 0.3
        bar.refresh();

        auto image = snapshot (bar);

        // 201 bars, bar i at x 676 + 3i, f = i / 201, full height 66 around y 91.
        auto barAt = [&] (int i) { return image.getPixelAt (676 + 3 * i, 91); };
        auto grey = [] (int level) { return juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level); };

        EXPECT_TRUE (near (barAt (10), grey (0x1f))) << "before the part";
        EXPECT_TRUE (near (barAt (40), grey (0x1f))) << "just before the start (0.199)";
        // Bar 41 is at 41 / 201 = 0.204, just past the start at 0.2. Bar 55, at 0.274, is still
        // behind the head at 0.3, and bar 100, at 0.498, is ahead of it.
        EXPECT_TRUE (near (barAt (41), GM::white)) << "inside the part, played";
        EXPECT_TRUE (near (barAt (55), GM::white));
        EXPECT_TRUE (near (barAt (100), grey (0x52))) << "ahead of the head";
        EXPECT_TRUE (near (barAt (160), grey (0x52)));
        EXPECT_TRUE (near (barAt (161), grey (0x1f))) << "past the end (0.801)";
        EXPECT_TRUE (near (image.getPixelAt (676 + 3 * 100 + 2, 91), GM::black)) << "the gap between bars";
        // A full bar reaches 33 pixels up from y 91, so 34 above is background and 32 above is
        // bar.
        EXPECT_TRUE (near (image.getPixelAt (676 + 3 * 100, 91 - 34), GM::black)) << "bars are 66 high";
        EXPECT_TRUE (near (image.getPixelAt (676 + 3 * 100, 91 - 32), grey (0x52)));

        // The yellow play head at 676 + 604 x 0.3 - 1.5, 3 wide, from y 52 to 130.
        EXPECT_TRUE (near (image.getPixelAt (857, 54), GM::yellow));
        EXPECT_TRUE (near (image.getPixelAt (857, 128), GM::yellow));
        EXPECT_FALSE (near (image.getPixelAt (857, 50), GM::yellow));

        // The times and the crossfade line stand above the strip.
        EXPECT_TRUE (anyPixel (image, { 980, 16, 100, 28 }, juce::Colour (0xff999999)));
        // The crossfade is not set in this test: the text appears because the show's default is
        // above 0.
        EXPECT_TRUE (anyPixel (image, { 1304, 16, 300, 28 }, juce::Colour (0xff999999)));
    }

    TEST_F (MusicBarTest, QuietBarsAreTwoPixelsHigh)
    {
        show.songs = { trimmedSong() };
        // The peaks are kept and set to 0, not cleared, so the bars are still drawn and fall to
        // their least height.
        std::fill (show.songs[0].peaks.begin(), show.songs[0].peaks.end(), 0.0f);
        show.playingSong = 0;
        bar.refresh();

        auto image = snapshot (bar);
        // A 2 x 2 bar with corner 1 covers its pixels in part: some grey, never more.
        const auto a = image.getPixelAt (676 + 300, 90), b = image.getPixelAt (676 + 300, 91);
        EXPECT_GT (a.getRed() + b.getRed(), 0);
        // 0x52 is the full grey of a bar not yet played, and partial cover can only darken it on
        // black.
        EXPECT_LE (std::max (a.getRed(), b.getRed()), 0x52);
        EXPECT_TRUE (near (image.getPixelAt (676 + 300, 88), GM::black));
        EXPECT_TRUE (near (image.getPixelAt (676 + 300, 93), GM::black));
    }

    TEST_F (MusicBarTest, ASongBeingReadShowsItsLineButNoWaveform)
    {
        show.songs = { trimmedSong() };
        show.songs[0].length = 0;
        show.songs[0].peaks.clear();
        show.playingSong = 0;
        // Set to 0 because the default would put text in the area checked last.
        show.crossfade = 0;
        bar.refresh();

        auto image = snapshot (bar);
        EXPECT_TRUE (allPixels (image, { 676, 48, 604, 86 }, GM::black)) << "no waveform, no head";
        EXPECT_TRUE (anyPixel (image, { 104, 16, 852, 28 }, GM::white)) << "the song line";
        EXPECT_TRUE (anyPixel (image, { 980, 16, 100, 28 }, juce::Colour (0xff999999))) << "the times";
        EXPECT_TRUE (allPixels (image, { 1304, 16, 300, 28 }, GM::black)) << "no crossfade text at 0";
    }

    TEST_F (MusicBarTest, AnEmptyPlaylistShowsOnlyItsLine)
    {
        // No refresh is needed: the fixture already refreshed the bar with an empty show.
        auto image = snapshot (bar);
        EXPECT_TRUE (anyPixel (image, { 20, 16, 80, 28 }, GM::yellow)) << "MUSIC";
        EXPECT_TRUE (anyPixel (image, { 104, 16, 852, 28 }, juce::Colour (0xff999999)));
        EXPECT_TRUE (allPixels (image, { 676, 48, 604, 86 }, GM::black));
        EXPECT_TRUE (allPixels (image, { 0, 0, 1680, 1 }, GM::hair));
    }
}

namespace
{
    using namespace GM::Test;

    // A fixture without a bar, so that the test below builds its own show and bar.
    struct MusicBarIdleTest : PaintedView {};

    TEST_F (MusicBarIdleTest, SongsWithNonePlayingShowTheCountAlone)
    {
        GM::Show show;
        GM::MusicBar bar { show };
        bar.setSize (1680, 150);
        show.songs = { trimmedSong(), trimmedSong() };
        show.playingSong = -1;
        bar.refresh();

        auto image = snapshot (bar);
        EXPECT_TRUE (anyPixel (image, { 104, 16, 400, 28 }, juce::Colour (0xff999999))) << "the count, in grey";
        // White is kept for the line of a playing song, so any white here would mean that the bar
        // took one as playing.
        EXPECT_FALSE (anyPixel (image, { 104, 16, 852, 28 }, GM::white));
        // The area spans the times and the crossfade line. The crossfade keeps its default, so it
        // is the lack of a playing song that hides it.
        EXPECT_TRUE (allPixels (image, { 980, 16, 600, 28 }, GM::black)) << "no times, no crossfade";
        EXPECT_TRUE (allPixels (image, { 676, 48, 604, 86 }, GM::black)) << "no waveform";
    }
}
